#include "framework/ui/base/CLockKeys.h"

#include "framework/ui/base/CIdleRequest.h"
#include "framework/ui/base/CPressedToggles.h"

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

std::size_t IndexOf(int nVirtKey)
{
    for (std::size_t i = 0; i < kIndicators.size(); ++i)
    {
        if (kIndicators[i].nVirtKey == nVirtKey)
            return i;
    }
    return kIndicators.size();
}

#if QT_CONFIG(xcb)
// The X server's keyboard indicators, kept in memory. The server is asked
// once, right after it has been told to report every change of the indicator
// state (whichever program has the focus); from then on the state changes
// only with those reports, which reach Qt's connection and are read here
// before Qt drops them. A key follows its light where the keymap binds the
// light to something that turns it on (a locked modifier, a group, a
// control); a key whose light nothing drives follows the program's own
// presses instead. A change of the keymap makes the watch ask again, after
// the report has been read. Lives as long as the application object. It
// stays in this file, the only one that includes Xlib, so that no header
// carries Xlib's names and macros into the rest of the window layer.
class CIndicatorWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    CIndicatorWatch(QCoreApplication& app, CPressedToggles* pToggles)
        : QObject(&app), m_pToggles(pToggles)
    {
    }

    // False when the display has no keyboard extension; nothing is watched then.
    bool Start(Display* pDisplay)
    {
        int nOpcode = 0, nError = 0, nMajor = XkbMajorVersion, nMinor = XkbMinorVersion;
        if (!XkbQueryExtension(pDisplay, &nOpcode, &m_nEventBase, &nError, &nMajor, &nMinor))
            return false;
        m_pDisplay = pDisplay;
        // Selected before the state is read, so that no change falls between.
        XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbIndicatorStateNotify,
                              XkbAllIndicatorsMask, XkbAllIndicatorsMask);
        XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbIndicatorMapNotify, XkbAllIndicatorsMask,
                              XkbAllIndicatorsMask);
        constexpr unsigned long kMapParts =
            XkbModifierMapMask | XkbVirtualModsMask | XkbVirtualModMapMask;
        XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbMapNotify, kMapParts, kMapParts);
        XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbNewKeyboardNotify, XkbNKN_KeycodesMask,
                              XkbNKN_KeycodesMask);
        ReadIndicators();
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    // Whether the key follows its light rather than the presses.
    bool HasLight(std::size_t nIndex) const { return m_bDriven[nIndex]; }
    bool IsLit(std::size_t nIndex) const { return (m_nState & m_nMask[nIndex]) != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || pMessage == nullptr)
            return false;
        // Every event is 32 bytes: its type, the keyboard event's own type,
        // and for an indicator report the new state at byte 12.
        const auto* pBytes = static_cast<const std::uint8_t*>(pMessage);
        if ((pBytes[0] & 0x7f) != m_nEventBase)
            return false; // Qt may look at it as well
        switch (pBytes[1])
        {
        case XkbIndicatorStateNotify:
        {
            std::uint32_t nState = 0;
            std::memcpy(&nState, pBytes + 12, sizeof nState);
            m_nState = nState;
            // Qt makes no event of it: the panes are updated all the same.
            CIdleRequest::Request();
            break;
        }
        case XkbIndicatorMapNotify:
        case XkbMapNotify:
        case XkbNewKeyboardNotify:
            AskAgainLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Asks for the indicators again once the event loop is back, not from
    // inside the reading of an event; several reports make one question.
    void AskAgainLater()
    {
        if (m_bAskPending)
            return;
        m_bAskPending = true;
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                m_bAskPending = false;
                ReadIndicators();
            },
            Qt::QueuedConnection);
    }

    void ReadIndicators()
    {
        for (std::size_t i = 0; i < kIndicators.size(); ++i)
        {
            const bool bWasDriven = m_bDriven[i];
            const bool bWasLit = IsLit(i);
            m_nMask[i] = 0;
            m_bDriven[i] = false;
            Atom atom = XInternAtom(m_pDisplay, kIndicators[i].pszName, True);
            int nIndex = -1;
            XkbIndicatorMapRec map{};
            if (atom != None &&
                XkbGetNamedIndicator(m_pDisplay, atom, &nIndex, nullptr, &map, nullptr) &&
                nIndex >= 0 && nIndex < XkbNumIndicators)
            {
                m_nMask[i] = 1u << nIndex;
                m_bDriven[i] = (map.which_mods != 0 && map.mods.mask != 0) ||
                               (map.which_groups != 0 && map.groups != 0) || map.ctrls != 0;
            }
            // A key that loses its light goes on from where the light was.
            if (bWasDriven && !m_bDriven[i] && m_pToggles != nullptr)
                m_pToggles->Set(kIndicators[i].nVirtKey, bWasLit);
        }
        unsigned int nState = 0;
        if (XkbGetIndicatorState(m_pDisplay, XkbUseCoreKbd, &nState) == Success)
            m_nState = nState;
    }

    Display* m_pDisplay = nullptr;
    QPointer<CPressedToggles> m_pToggles;
    int m_nEventBase = -1;
    std::array<unsigned int, kIndicators.size()> m_nMask{};
    std::array<bool, kIndicators.size()> m_bDriven{};
    unsigned int m_nState = 0;
    bool m_bAskPending = false;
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
    auto* pNew = new CIndicatorWatch(*qGuiApp, CPressedToggles::OfApplication());
    if (!pNew->Start(pX11->display()))
    {
        delete pNew;
        return nullptr;
    }
    pWatch = pNew;
    return pWatch;
}
#endif

bool ReadToggle(int nVirtKey)
{
    const std::size_t nIndex = IndexOf(nVirtKey);
    if (nIndex == kIndicators.size())
        return false;
    const CPressedToggles* pToggles = CPressedToggles::OfApplication();
#if QT_CONFIG(xcb)
    if (const CIndicatorWatch* pWatch = TheWatch(); pWatch != nullptr && pWatch->HasLight(nIndex))
        return pWatch->IsLit(nIndex);
#endif
    return pToggles != nullptr && pToggles->IsOn(nVirtKey);
}
} // namespace

bool CLockKeys::IsToggled(int nVirtKey)
{
    const Source& source = TheSource();
    if (source)
        return source(nVirtKey);
    return ReadToggle(nVirtKey);
}

void CLockKeys::SetSource(Source source)
{
    TheSource() = std::move(source);
}

short AfxGetKeyState(int nVirtKey)
{
    return CLockKeys::IsToggled(nVirtKey) ? 1 : 0;
}
