#include "framework/ui/CLockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace
{
CLockKeys::Source& TheSource()
{
    static CLockKeys::Source source;
    return source;
}

const char* IndicatorName(int nVirtKey)
{
    switch (nVirtKey)
    {
    case VK_CAPITAL:
        return "Caps Lock";
    case VK_NUMLOCK:
        return "Num Lock";
    case VK_SCROLL:
        return "Scroll Lock";
    default:
        return nullptr; // no indicator on a standard X keyboard (Kana included)
    }
}

// The X server's named keyboard indicator; off without an X display.
bool ReadIndicator(int nVirtKey)
{
    const char* pszName = IndicatorName(nVirtKey);
    if (pszName == nullptr || qGuiApp == nullptr)
        return false;
#if QT_CONFIG(xcb)
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (pX11 == nullptr || pX11->display() == nullptr)
        return false;
    Display* pDisplay = pX11->display();
    Atom atom = XInternAtom(pDisplay, pszName, True);
    if (atom == None)
        return false;
    Bool bOn = False;
    if (!XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr))
        return false;
    return bOn != False;
#else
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
