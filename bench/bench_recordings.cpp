// Opening a 24-hour recording: 864,000 version-14 records (10 samples a
// second), 159,840,527 bytes, generated in a temporary folder first.
// Each iteration reads the file's bytes sequentially (as `cat` would, into a
// reused buffer), then opens it; the machine's speed drifts, so the open is
// compared with the read of the same iteration:
//  - Time: the open (read, recognised and decoded into the channels);
//  - read_ms, open_ms: medians over the iterations;
//    open_per_read: the median of each iteration's open time over its read;
//  - peak_growth: how far the peak resident memory rose above the resident
//    memory before the opens; growth_per_file_byte: that rise over the file
//    size.
// BM_OpenAndReadEveryValue then opens it and reads every sample of every
// channel once as the views take them over (doubles, bytes for the byte
// channels): where the samples are decoded when they are read.

#include "CzytnikPlikuOscyloskopu.h"
#include "Median.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRecords = 864000;
constexpr std::size_t kRecordsPerChunk = 10000;
constexpr std::size_t kReadChunk = 128 * 1024;

// A figure of /proc/self/status, in bytes; 0 when it cannot be read.
double StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field + ":") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// Lets the peak resident memory start again from the present one.
void ResetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// Every byte of the file, read front to back; the count read.
std::size_t ReadWholeFile(const std::string& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    std::size_t total = 0;
    for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::size_t>(got);
    ::close(fd);
    return total;
}

void BM_OpenDayRecording(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("day.osc");
    WriteDayRecording(path);
    const double fileBytes = static_cast<double>(QFile(path).size());
    std::vector<char> readBuffer(kReadChunk);
    std::vector<double> reads;
    std::vector<double> opens;
    std::vector<double> ratios;
    const double before = StatusBytes("VmRSS");
    ResetPeakRss();

    for (auto _ : state) {
        const auto readStart = std::chrono::steady_clock::now();
        const std::size_t bytesRead = ReadWholeFile(path.toStdString(), readBuffer);
        const double read = SecondsSince(readStart);
        if (static_cast<double>(bytesRead) != fileBytes) {
            state.SkipWithError("the file was not read whole");
            return;
        }

        const auto openStart = std::chrono::steady_clock::now();
        TCzytnikPlikuOscyloskopu opener;
        if (!opener.Open(path)) {
            state.SkipWithError("the recording did not open");
            return;
        }
        const double open = SecondsSince(openStart);
        const auto& structure = dynamic_cast<const TStrukturaPlikuOscyloskopu_ZefoOscV2_v14&>(*opener.GetStructure());
        if (structure.VLM2_OczekiwanieNaRozgrzanieSilnika.size() != kRecords) {
            state.SkipWithError("samples missing");
            return;
        }
        benchmark::DoNotOptimize(structure.RPM[kRecords - 1]);
        state.SetIterationTime(open);
        reads.push_back(read);
        opens.push_back(open);
        ratios.push_back(open / read);
    }
    const double peak = StatusBytes("VmHWM");
    state.counters["file_bytes"] = fileBytes;
    state.counters["read_ms"] = Median(reads) * 1000.0;
    state.counters["open_ms"] = Median(opens) * 1000.0;
    state.counters["open_per_read"] = Median(ratios);
    state.counters["peak_growth"] = peak - before;
    state.counters["growth_per_file_byte"] = (peak - before) / fileBytes;
}
BENCHMARK(BM_OpenDayRecording)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_OpenAndReadEveryValue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("day.osc");
    WriteDayRecording(path);
    for (auto _ : state) {
        TCzytnikPlikuOscyloskopu opener;
        if (!opener.Open(path)) {
            state.SkipWithError("the recording did not open");
            return;
        }
        const auto& s = dynamic_cast<const TStrukturaPlikuOscyloskopu_ZefoOscV2_v14&>(*opener.GetStructure());
        double sum = 0.0;
        for (const auto* channel :
             {&s.PracaNaGazie, &s.RPM, &s.CisnGazu, &s.CisnMAP, &s.Lambda1, &s.Zasilanie, &s.CzasBenz1, &s.CzasBenz2,
              &s.CzasBenz3, &s.CzasBenz4, &s.CzasBenz5, &s.CzasBenz6, &s.CzasBenz7, &s.CzasBenz8, &s.CzasGaz1,
              &s.CzasGaz2, &s.CzasGaz3, &s.CzasGaz4, &s.CzasGaz5, &s.CzasGaz6, &s.CzasGaz7, &s.CzasGaz8, &s.TempGazu,
              &s.TempReduktora, &s.Lambda2, &s.PodgrzewanieWlaczone, &s.Obciazenie, &s.OBD_IloscBledow,
              &s.OBD_STFT_B1, &s.OBD_LTFT_B1, &s.OBD_Obroty, &s.STFT_B1, &s.LTFT_B1, &s.OBD_STFT_B2, &s.OBD_LTFT_B2,
              &s.STFT_B2, &s.LTFT_B2, &s.OBD_PetlaZamknieta, &s.OBD_KorekcjaWypadkowa_B1,
              &s.OBD_KorekcjaWypadkowa_B2, &s.VLM2_STFT, &s.VLM2_Odchylka})
            sum += channel->ToVector().back();
        for (const auto* channel : {&s.OBD_Aktywnosc, &s.Adaptacja3D, &s.OproznianieWlaczone,
                                    &s.VLM2_WymuszonaPracaNaBenzynie, &s.VLM2_OdchylkaPoprawna,
                                    &s.VLM2_wTrybieOpenLoop, &s.VLM2_OczekiwanieNaRozgrzanieSilnika})
            sum += channel->ToBytes().back();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OpenAndReadEveryValue)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
