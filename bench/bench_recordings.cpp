// Opening a 24-hour recording: 864,000 version-14 records (10 samples a
// second), 159,840,527 bytes, generated in a temporary folder first.
//  - time per open (read, recognised and decoded into the channel vectors);
//  - peak_rss: the process's peak resident memory after the opens;
//    peak_growth: how far it rose above the resident memory before the first
//    open; growth_per_file_byte: that rise over the file size.

#include "CzytnikPlikuOscyloskopu.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::size_t kRecords = 864000;
constexpr std::size_t kRecordsPerChunk = 10000;

double PeakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

double CurrentRssBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0;
}

// One sample of every channel, varying with `i`.
void AddSample(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& s, std::size_t i)
{
    const double v = static_cast<double>(i % 200);
    for (auto* channel :
         {&s.PracaNaGazie, &s.RPM, &s.CisnGazu, &s.CisnMAP, &s.Lambda1, &s.Zasilanie, &s.CzasBenz1, &s.CzasBenz2,
          &s.CzasBenz3, &s.CzasBenz4, &s.CzasBenz5, &s.CzasBenz6, &s.CzasBenz7, &s.CzasBenz8, &s.CzasGaz1, &s.CzasGaz2,
          &s.CzasGaz3, &s.CzasGaz4, &s.CzasGaz5, &s.CzasGaz6, &s.CzasGaz7, &s.CzasGaz8, &s.TempGazu, &s.TempReduktora,
          &s.Lambda2, &s.PodgrzewanieWlaczone, &s.Obciazenie, &s.OBD_IloscBledow, &s.OBD_STFT_B1, &s.OBD_LTFT_B1,
          &s.OBD_Obroty, &s.STFT_B1, &s.LTFT_B1, &s.OBD_STFT_B2, &s.OBD_LTFT_B2, &s.STFT_B2, &s.LTFT_B2,
          &s.OBD_PetlaZamknieta, &s.OBD_KorekcjaWypadkowa_B1, &s.OBD_KorekcjaWypadkowa_B2, &s.VLM2_STFT,
          &s.VLM2_Odchylka})
        channel->push_back(v);
    for (auto* channel : {&s.OBD_Aktywnosc, &s.Adaptacja3D, &s.OproznianieWlaczone, &s.VLM2_WymuszonaPracaNaBenzynie,
                          &s.VLM2_OdchylkaPoprawna, &s.VLM2_wTrybieOpenLoop, &s.VLM2_OczekiwanieNaRozgrzanieSilnika})
        channel->push_back(static_cast<std::uint8_t>(i % 2));
}

// Written chunk by chunk, so generating it does not raise the peak.
void WriteDayRecording(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the recording");
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 writer;
    TSerializacjaDanych chunk;
    writer.WriteHeader(chunk);
    for (std::size_t i = 0; i < kRecords; ++i) {
        AddSample(writer, i);
        writer.WriteRecord(chunk, 0);
        if ((i + 1) % kRecordsPerChunk == 0 || i + 1 == kRecords) {
            file.write(chunk.GetBytes());
            chunk.Clear();
        }
    }
}

void BM_OpenDayRecording(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("day.osc");
    WriteDayRecording(path);
    const double fileBytes = static_cast<double>(QFile(path).size());
    const double before = CurrentRssBytes();

    for (auto _ : state) {
        TCzytnikPlikuOscyloskopu opener;
        if (!opener.Open(path)) {
            state.SkipWithError("the recording did not open");
            return;
        }
        const auto& structure = dynamic_cast<const TStrukturaPlikuOscyloskopu_ZefoOscV2_v14&>(*opener.GetStructure());
        if (structure.VLM2_OczekiwanieNaRozgrzanieSilnika.size() != kRecords) {
            state.SkipWithError("samples missing");
            return;
        }
        benchmark::DoNotOptimize(structure.RPM.data());
    }
    const double peak = PeakRssBytes();
    state.counters["file_bytes"] = fileBytes;
    state.counters["peak_rss"] = peak;
    state.counters["peak_growth"] = peak - before;
    state.counters["growth_per_file_byte"] = (peak - before) / fileBytes;
}
BENCHMARK(BM_OpenDayRecording)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
