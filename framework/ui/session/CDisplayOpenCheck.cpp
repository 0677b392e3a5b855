/*
 * Puts its own Qt message handler in place while the object lives, storing messages and the
 * platform names found in them. A fatal message turns those names and the display names into one
 * line and ends the process. Without one, the destructor hands the stored messages to the earlier
 * handler in their order.
 */
#include "framework/ui/session/CDisplayOpenCheck.h"

#include "framework/file/AfxStandardError.h"

#include <QString>

#include <cstdlib>

namespace
{
// Qt calls the handler as a plain function with no object, so it finds the live one here; one
// object at a time can be served.
CDisplayOpenCheck* g_pActive = nullptr;

std::string EnvValue(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue != nullptr ? pszValue : "";
}

// The platform that a message of Qt's plugin loader names: 'Could not load
// the Qt platform plugin "xcb" in ...', 'Could not find the Qt platform
// plugin "foo" in ...'; empty for any other message.
std::string PlatformNamed(const QString& strText)
{
    static const QString strMark = QStringLiteral("platform plugin \"");
    const qsizetype nStart = strText.indexOf(strMark);
    if (nStart < 0)
        return {};
    const qsizetype nFrom = nStart + strMark.size();
    const qsizetype nEnd = strText.indexOf(QLatin1Char('"'), nFrom);
    // For 'plugin "xcb" in', nFrom is at the x and nEnd at the closing quote, which gives xcb;
    // without a closing quote nEnd is -1 and the result is empty.
    return nEnd > nFrom ? strText.mid(nFrom, nEnd - nFrom).toStdString() : std::string();
}

void Quote(std::string& strOut, std::string_view strText)
{
    strOut += '"';
    strOut += strText;
    strOut += '"';
}
} // namespace

CDisplayOpenCheck::CDisplayOpenCheck(int argc, const char* const* argv)
    : m_strXDisplay(EnvValue("DISPLAY")), m_strWaylandDisplay(EnvValue("WAYLAND_DISPLAY"))
{
    const std::string_view strPath = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    // Without a slash rfind gives npos, and npos + 1 wraps to 0: "app" stays whole, "/usr/bin/app"
    // becomes "app".
    m_strProgram = strPath.substr(strPath.rfind('/') + 1);
    // Stops one short of the end because the value follows the option: a -display that comes last
    // is ignored, and of several the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
    {
        const std::string_view strArg = argv[i];
        if (strArg == "-display" || strArg == "--display")
            m_strXDisplay = argv[i + 1];
    }
    g_pActive = this;
    m_pPrevious = qInstallMessageHandler(&CDisplayOpenCheck::HoldMessage);
}

CDisplayOpenCheck::~CDisplayOpenCheck()
{
    // The earlier handler must be back first, since qt_message_output below goes through whichever
    // handler is installed.
    qInstallMessageHandler(m_pPrevious);
    std::vector<Held> held;
    {
        const std::lock_guard lock(m_mutex);
        g_pActive = nullptr;
        held.swap(m_held);
    }
    for (const Held& message : held)
    {
        const QMessageLogContext context(message.strFile.c_str(), message.nLine,
                                         message.strFunction.c_str(), message.strCategory.c_str());
        qt_message_output(message.eType, context, message.strText);
    }
}

void CDisplayOpenCheck::HoldMessage(QtMsgType eType, const QMessageLogContext& context,
                                    const QString& strText)
{
    CDisplayOpenCheck* pCheck = g_pActive;
    if (pCheck == nullptr)
        return;
    const std::lock_guard lock(pCheck->m_mutex);
    // Noted before the fatal test, so that a platform named in the fatal message itself still gets
    // into the line.
    if (const std::string strPlatform = PlatformNamed(strText); !strPlatform.empty())
        pCheck->m_platforms.push_back(strPlatform);
    // The only fatal message while the application is made: no platform
    // could start.
    if (eType == QtFatalMsg)
        pCheck->Fail();
    // Null context strings are stored as empty ones. Fail does not return, so no fatal message
    // gets here.
    pCheck->m_held.push_back({eType, context.category != nullptr ? context.category : "",
                              context.file != nullptr ? context.file : "",
                              context.function != nullptr ? context.function : "", context.line,
                              strText});
}

void CDisplayOpenCheck::Fail()
{
    AfxSayOnStandardError(m_strProgram + ": " +
                          DescribeFailure(m_platforms, m_strXDisplay, m_strWaylandDisplay));
    // Nothing has started that would need an orderly end: no settings are
    // read, no window exists.
    std::_Exit(1);
}

std::string CDisplayOpenCheck::DescribeFailure(const std::vector<std::string>& platforms,
                                               std::string_view strXDisplay,
                                               std::string_view strWaylandDisplay)
{
    std::string strText = "cannot open ";
    if (platforms.empty())
        return strText + "a display";
    // Wayland (variable not set) and then xcb with :5 give: cannot open the Wayland display
    // "wayland-0" (WAYLAND_DISPLAY is not set) or the X display ":5".
    for (std::size_t i = 0; i < platforms.size(); ++i)
    {
        if (i > 0)
            strText += " or ";
        const std::string_view strPlatform = platforms[i];
        if (strPlatform == "xcb")
        {
            if (strXDisplay.empty())
                strText += "an X display (DISPLAY is not set)";
            else
                Quote(strText += "the X display ", strXDisplay);
        }
        else if (strPlatform.starts_with("wayland"))
        {
            if (strWaylandDisplay.empty())
                strText += "the Wayland display \"wayland-0\" (WAYLAND_DISPLAY is not set)";
            else
                Quote(strText += "the Wayland display ", strWaylandDisplay);
        }
        else
            Quote(strText += "a display through the Qt platform ", strPlatform);
    }
    return strText;
}
