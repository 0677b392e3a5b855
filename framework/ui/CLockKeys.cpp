#include "framework/ui/CLockKeys.h"

#include "framework/ui/CIdleRequest.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <array>
#include <cstdint>
#include <cstring>

#include <X11/XKBlib.h>

namespace
{
CLockKeys::Source& TheSource()
{
    static CLockKeys::Source source;
    return source;
}

// The lock keys that have a named indicator on a standard X keyboard; Kana
// has none and counts as off.
struct LockIndicator
{
    int nVirtKey;
    const char* pszName;
};
constexpr std::array<LockIndicator, 3> kIndicators{{
    {VK_CAPITAL, "Caps Lock"},
    {VK_NUMLOCK, "Num Lock"},
    {VK_SCROLL, "Scroll Lock"},
}};

#if QT_CONFIG(xcb)
// The X server's keyboard indicators, kept in memory. The server is asked
// once, right after it has been told to report every change of the indicator
// state (whichever program has the focus); from then on the state changes
// only with those reports, which reach Qt's connection and are read here
// before Qt drops them. Lives as long as the application object. It stays in
// this file, the only one that includes Xlib, so that no header carries
// Xlib's names and macros into the rest of the window layer.
class CIndicatorWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit CIndicatorWatch(QCoreApplication& app) : QObject(&app) {}

    // False when the display has no keyboard extension; nothing is watched then.
    bool Start(Display* pDisplay)
    {
        int nOpcode = 0, nError = 0, nMajor = XkbMajorVersion, nMinor = XkbMinorVersion;
        if (!XkbQueryExtension(pDisplay, &nOpcode, &m_nEventBase, &nError, &nMajor, &nMinor))
            return false;
        // Selected before the state is read, so that no change falls between.
        XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbIndicatorStateNotify,
                              XkbAllIndicatorsMask, XkbAllIndicatorsMask);
        for (std::size_t i = 0; i < kIndicators.size(); ++i)
        {
            m_nMask[i] = 0;
            Atom atom = XInternAtom(pDisplay, kIndicators[i].pszName, True);
            int nIndex = -1;
            if (atom != None &&
                XkbGetNamedIndicator(pDisplay, atom, &nIndex, nullptr, nullptr, nullptr) &&
                nIndex >= 0 && nIndex < XkbNumIndicators)
                m_nMask[i] = 1u << nIndex;
        }
        unsigned int nState = 0;
        if (XkbGetIndicatorState(pDisplay, XkbUseCoreKbd, &nState) == Success)
            m_nState = nState;
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    bool IsOn(int nVirtKey) const
    {
        for (std::size_t i = 0; i < kIndicators.size(); ++i)
            if (kIndicators[i].nVirtKey == nVirtKey)
                return (m_nState & m_nMask[i]) != 0;
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || pMessage == nullptr)
            return false;
        // Every event is 32 bytes: its type, the keyboard event's own type,
        // and for an indicator report the new state at byte 12.
        const auto* pBytes = static_cast<const std::uint8_t*>(pMessage);
        if ((pBytes[0] & 0x7f) == m_nEventBase && pBytes[1] == XkbIndicatorStateNotify)
        {
            std::uint32_t nState = 0;
            std::memcpy(&nState, pBytes + 12, sizeof nState);
            m_nState = nState;
            // Qt makes no event of it: the panes are updated all the same.
            CIdleRequest::Request();
        }
        return false; // Qt may look at it as well
    }

private:
    int m_nEventBase = -1;
    std::array<unsigned int, kIndicators.size()> m_nMask{};
    unsigned int m_nState = 0;
};

// The watch of this application, started at the first question; none where
// there is no X display.
CIndicatorWatch* TheWatch()
{
    static QPointer<QCoreApplication> pWatchedApp;
    static QPointer<CIndicatorWatch> pWatch;
    if (qGuiApp == nullptr)
        return nullptr;
    if (pWatchedApp == qGuiApp)
        return pWatch;
    pWatchedApp = qGuiApp;
    delete pWatch.data();
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (pX11 == nullptr || pX11->display() == nullptr)
        return nullptr;
    auto* pNew = new CIndicatorWatch(*qGuiApp);
    if (!pNew->Start(pX11->display()))
    {
        delete pNew;
        return nullptr;
    }
    pWatch = pNew;
    return pWatch;
}
#endif

bool ReadIndicator(int nVirtKey)
{
#if QT_CONFIG(xcb)
    const CIndicatorWatch* pWatch = TheWatch();
    return pWatch != nullptr && pWatch->IsOn(nVirtKey);
#else
    (void)nVirtKey;
    return false;
#endif
}
} // namespace

bool CLockKeys::IsToggled(int nVirtKey)
{
    const Source& source = TheSource();
    if (source)
        return source(nVirtKey);
    return ReadIndicator(nVirtKey);
}

void CLockKeys::SetSource(Source source)
{
    TheSource() = std::move(source);
}

short AfxGetKeyState(int nVirtKey)
{
    return CLockKeys::IsToggled(nVirtKey) ? 1 : 0;
}
