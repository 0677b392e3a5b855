/*
 * Turns the start-up arguments into a shell command, file and printer names and the embedding
 * flags. ParseParam takes one argument at a time and hands it to the switch or the plain-argument
 * handler; ParseLast then settles what depends on the whole line. The arguments must come in their
 * order on the command line, because the meaning of a plain one depends on the switches before it.
 */
#include "framework/app/CCommandLineInfo.h"

#include "framework/app/AfxOle.h"

namespace
{
// Equal ignoring the case of ASCII letters, as the English (United States)
// locale compares these switch names; other characters compare exactly.
bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
    {
        auto lower = [](unsigned char c)
        { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both must end together; otherwise a mere prefix such as "Reg" would match "Register".
    return i == a.size() && b[i] == '\0';
}
} // namespace

void CCommandLineInfo::ParseParam(const std::string& strParam, bool bFlag, bool bLast)
{
    if (bFlag)
        ParseParamFlag(strParam);
    else
        ParseParamNotFlag(strParam);
    ParseLast(bLast);
}

// An unknown switch changes nothing, and of several command switches the last one given decides
// m_nShellCommand.
void CCommandLineInfo::ParseParamFlag(const std::string& strParam)
{
    // The first match wins; "pt", "p" and "dde" match exactly, case included.
    if (strParam == "pt")
        m_nShellCommand = FilePrintTo;
    else if (strParam == "p")
        m_nShellCommand = FilePrint;
    else if (EqualsNoCase(strParam, "Register") || EqualsNoCase(strParam, "Regserver"))
        m_nShellCommand = AppRegister;
    else if (EqualsNoCase(strParam, "Unregister") || EqualsNoCase(strParam, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (strParam == "dde")
    {
        AfxOleSetUserCtrl(false);
        m_nShellCommand = FileDDE;
    }
    else if (EqualsNoCase(strParam, "Embedding"))
    {
        AfxOleSetUserCtrl(false);
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    }
    else if (EqualsNoCase(strParam, "Automation"))
    {
        AfxOleSetUserCtrl(false);
        m_bRunAutomated = true;
        m_bShowSplash = false;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const std::string& strParam)
{
    // After "pt" the plain arguments fill file, printer, driver and port in that order; without
    // it, those after the file name are dropped.
    if (m_strFileName.empty())
        m_strFileName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = strParam;
}

void CCommandLineInfo::ParseLast(bool bLast)
{
    if (!bLast)
        return;
    // FileNew is also the default, so a command chosen by a switch is left alone: "-p a.txt" stays
    // FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
