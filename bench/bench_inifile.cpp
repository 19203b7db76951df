// Cost of saving the views' settings: 200 keys in ten sections written to the
// settings file one by one (each write replaces the file on disk) and inside
// one batch (one replacement for all of them).

#include "IniFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 20;

void WriteKeys(zefo::IniFile& ini, int round)
{
    for (int s = 0; s < kSections; ++s)
        for (int k = 0; k < kKeysPerSection; ++k)
            ini.WriteInteger(QStringLiteral("View%1").arg(s), QStringLiteral("Key%1").arg(k), round + k);
}

void BM_KeysOneByOne(benchmark::State& state)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.path() + QStringLiteral("/Settings.ini"));
    int round = 0;
    for (auto _ : state)
        WriteKeys(ini, ++round);
    state.counters["keys"] = kSections * kKeysPerSection;
}

void BM_KeysInOneBatch(benchmark::State& state)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.path() + QStringLiteral("/Settings.ini"));
    int round = 0;
    for (auto _ : state) {
        zefo::IniFile::Batch batch(ini);
        WriteKeys(ini, ++round);
        batch.Commit();
    }
    state.counters["keys"] = kSections * kKeysPerSection;
}

} // namespace

BENCHMARK(BM_KeysOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeysInOneBatch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
