// Feeds argument lists to the application's start-up: the input, split at
// its zero bytes, is argv (the program's name first) as the entry point hands
// it over once Qt has taken its own options. Recording, parsing and carrying
// out the command line never crash, and what parsing gives holds together.
// Without a document template or a user interface, nothing opens and no box
// shows; the settings that an unregistration removes live in a folder of the
// target's own.
#include "framework/app/CCommandLineInfo.h"
#include "framework/app/CWinApp.h"
#include "tests/support/CHostedApp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string g_strSettingsFolder;

class CFuzzApp : public CWinApp
{
public:
    CFuzzApp() : CWinApp("Dolmi") {}
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
{
    const char* pszTemp = std::getenv("TMPDIR");
    std::string strFolder =
        std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/dolmi-args-XXXXXX";
    if (::mkdtemp(strFolder.data()) == nullptr)
        std::abort();
    ::setenv("XDG_CONFIG_HOME", strFolder.c_str(), 1);
    g_strSettingsFolder = strFolder;
    std::atexit(
        []
        {
            std::error_code ec;
            std::filesystem::remove_all(g_strSettingsFolder, ec);
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    // No bytes: no arguments at all, not even the program's name.
    std::vector<std::string> args;
    if (nSize > 0)
    {
        args.emplace_back();
        for (std::size_t i = 0; i < nSize; ++i)
        {
            if (pData[i] == 0)
                args.emplace_back();
            else
                args.back() += static_cast<char>(pData[i]);
        }
    }
    std::vector<char*> argv;
    for (std::string& strArg : args)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);

    CHostedApp<CFuzzApp> app;
    if (!AfxWinInit(static_cast<int>(args.size()), argv.data()))
        std::abort();
    if (app.m_argv.size() != args.size())
        std::abort();
    app.InitApplication();
    CCommandLineInfo cmdInfo;
    app.ParseCommandLine(cmdInfo);

    if (cmdInfo.m_nShellCommand < CCommandLineInfo::FileNew ||
        cmdInfo.m_nShellCommand > CCommandLineInfo::AppUnregister)
        std::abort();
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && cmdInfo.m_strFileName.empty())
        std::abort();
    if (cmdInfo.m_bShowSplash != (!cmdInfo.m_bRunEmbedded && !cmdInfo.m_bRunAutomated))
        std::abort();

    // With no template nothing opens and no window is made, so start-up
    // always ends here, and on purpose only for a registration run.
    if (app.ProcessShellCommand(cmdInfo))
        std::abort();
    const int nCommand = cmdInfo.m_nShellCommand;
    if (app.EndedOnPurpose() !=
        (nCommand == CCommandLineInfo::AppRegister || nCommand == CCommandLineInfo::AppUnregister))
        std::abort();
    return 0;
}
