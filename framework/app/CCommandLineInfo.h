#pragma once

#include "framework/core/CObject.h"

#include <string>

// What the command line asks the program to do at start-up. ParseCommandLine
// fills it, argument by argument; ProcessShellCommand carries it out.
//
// A switch begins with "-" ("/" begins an absolute path, so it is a plain
// argument); "--" ends the switches, and every argument after it is plain.
class CCommandLineInfo : public CObject
{
public:
    enum ShellCommand
    {
        FileNothing = -1,
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileDDE = 4,
        AppRegister = 5,
        AppUnregister = 6,
    };

    CCommandLineInfo() = default;

    // One argument: strParam is a switch's text without its "-" when bFlag is
    // set, else the plain argument; bLast marks the last argument.
    virtual void ParseParam(const std::string& strParam, bool bFlag, bool bLast);

protected:
    void ParseParamFlag(const std::string& strParam);
    void ParseParamNotFlag(const std::string& strParam);
    // After the last argument: a file name turns New into Open, and the splash
    // screen stays only for a run that is neither embedded nor automated.
    void ParseLast(bool bLast);

public:
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = FileNew;

    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
};
