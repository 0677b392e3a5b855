// The settings store on files far larger than the program writes: the parse
// of 100,000 keys, of 100,000 values in one key and of a key 50,000 levels
// deep, each followed by a look-up of the last name, and the store's own
// start-up reads (a policy, four recent files, the page count) of a file at
// the store's size limit. A file that the store reads in linear time per
// look-up shows here as a time that grows with the square of its keys.
#include "framework/app/CProfile.h"
#include "framework/settings/CRegistry.h"
#include "framework/settings/CRegistryTree.h"
#include "tests/support/LargeSettingsFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

void ParseAndFind(benchmark::State& state, const std::string& strText, const std::string& strKey,
                  const std::string& strValue)
{
    const std::vector<std::string> path = *CRegistryTree::SplitPath(strKey);
    for (auto _ : state)
    {
        std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
        const CRegistryTree::Key* pKey = tree ? tree->Find(path) : nullptr;
        if (pKey == nullptr || pKey->FindValue(strValue) == nullptr)
        {
            state.SkipWithError("the last name was not found");
            return;
        }
        benchmark::DoNotOptimize(pKey);
    }
    state.counters["bytes"] = static_cast<double>(strText.size());
}

void BM_ParseManyKeys(benchmark::State& state)
{
    const auto nKeys = static_cast<std::size_t>(state.range(0));
    ParseAndFind(state, LargeSettingsFiles::ManyKeys(nKeys),
                 "HKEY_CURRENT_USER\\software\\Many\\Key" + std::to_string(nKeys - 1), "File1");
}

void BM_ParseManyValues(benchmark::State& state)
{
    const auto nValues = static_cast<std::size_t>(state.range(0));
    ParseAndFind(state, LargeSettingsFiles::ManyValues(nValues),
                 "HKEY_CURRENT_USER\\software\\Many", "Value" + std::to_string(nValues - 1));
}

void BM_ParseDeepKey(benchmark::State& state)
{
    const auto nLevels = static_cast<std::size_t>(state.range(0));
    std::string strPath = "HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < nLevels; ++i)
        strPath += "\\k";
    ParseAndFind(state, LargeSettingsFiles::DeepKey(nLevels), strPath, "Deep");
}

// The start-up's profile reads through a fresh store each time, on a file of
// as many keys as the size limit lets in, beside the program's own keys.
void BM_StartUpReadsAtTheSizeLimit(benchmark::State& state)
{
    const std::string strKeyText = "Dolmi bench";
    std::string strText = LargeSettingsFiles::ManyKeys(0);
    strText += "\n[HKEY_CURRENT_USER\\software\\" + strKeyText +
               "\\Dolmi\\Recent File List]\n\"File1\"=\"/home/me/points\"\n";
    strText += "\n[HKEY_CURRENT_USER\\software\\" + strKeyText +
               "\\Dolmi\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    for (std::size_t i = 0;; ++i)
    {
        const std::string strNumber = std::to_string(i);
        const std::string strKey = "\n[HKEY_CURRENT_USER\\software\\Many\\Key" + strNumber +
                                   "]\n\"File1\"=\"/home/me/" + strNumber + "\"\n";
        if (strText.size() + strKey.size() > CRegistry::kMaxFileSize)
            break;
        strText += strKey;
    }
    char szFolder[] = "/tmp/dolmi-bench-settings-XXXXXX";
    if (::mkdtemp(szFolder) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string strFile = std::string(szFolder) + "/registry.reg";
    std::ofstream(strFile, std::ios::binary) << strText;
    for (auto _ : state)
    {
        CProfile profile{CRegistry(strFile)};
        profile.SetRegistryKey(strKeyText, "Dolmi");
        benchmark::DoNotOptimize(profile.IsNoRecentDocsHistory());
        for (int i = 1; i <= 4; ++i)
            benchmark::DoNotOptimize(
                profile.GetProfileString("Recent File List", "File" + std::to_string(i)));
        if (profile.GetProfileInt("Settings", "PreviewPages", 0) != 3)
        {
            state.SkipWithError("the page count was not read");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(strText.size());
    std::filesystem::remove_all(szFolder);
}

BENCHMARK(BM_ParseManyKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyValues)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDeepKey)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpReadsAtTheSizeLimit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
