#pragma once

// Qt side: the start of the window system. While the Qt application is made,
// Qt's messages are held back. Should Qt open no display (it would stop the
// process with a fatal message, an abort and a core), one plain line on
// standard error says which display was tried, and the process ends at once
// with status 1. Once the application is made, the held messages go out as
// they would have.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

class CDisplayOpenCheck
{
public:
    // argv: the command line as Qt will see it; the name of the program
    // (without its folder) begins the line, and -display names the X display.
    CDisplayOpenCheck(int argc, const char* const* argv);
    // Restores Qt's message handler, then gives out the held messages.
    ~CDisplayOpenCheck();
    CDisplayOpenCheck(const CDisplayOpenCheck&) = delete;
    CDisplayOpenCheck& operator=(const CDisplayOpenCheck&) = delete;

    // The line's text after the program's name: "cannot open the X display
    // \":5\"" and the like, for the Qt platforms tried (in order; none known:
    // empty) and the displays they would use (empty: not set).
    static std::string DescribeFailure(const std::vector<std::string>& platforms,
                                       std::string_view strXDisplay,
                                       std::string_view strWaylandDisplay);

private:
    struct Held
    {
        QtMsgType eType;
        std::string strCategory;
        std::string strFile;
        std::string strFunction;
        int nLine;
        QString strText;
    };

    static void HoldMessage(QtMsgType eType, const QMessageLogContext& context,
                            const QString& strText);
    [[noreturn]] void Fail();

    std::string m_strProgram;
    std::string m_strXDisplay;
    std::string m_strWaylandDisplay;
    QtMessageHandler m_pPrevious;
    std::mutex m_mutex;
    std::vector<Held> m_held;
    std::vector<std::string> m_platforms;
};
