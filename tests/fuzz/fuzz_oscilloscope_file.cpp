// Every oscilloscope file class on arbitrary bytes. The first byte picks the
// class (current family versions 2 and 4 to 14, then the older family's 10,
// 11, 13, 14 and 15); the rest is the file image. The whole image is read at
// once and, by a second structure, record by record; both must agree. The
// channel a record ends with holds one value per whole record; the first
// channel may hold one more, from a last record cut short.

#include "FuzzDefinition.h"
#include "SerializacjaDanych.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace {

struct Reader {
    std::function<std::unique_ptr<TStrukturaPlikuOscyloskopu>()> create;
    // Reads one record; false at the end.
    std::function<bool(TStrukturaPlikuOscyloskopu&, TSerializacjaDanych&)> readRecord;
    std::function<std::size_t(const TStrukturaPlikuOscyloskopu&)> samples;
    std::function<std::size_t(const TStrukturaPlikuOscyloskopu&)> lastChannelSamples;
};

// `last` gives the length of the channel the class's record ends with.
template <class T> Reader ReaderOf(std::function<std::size_t(const T&)> last)
{
    return {[] { return std::make_unique<T>(); },
            [](TStrukturaPlikuOscyloskopu& s, TSerializacjaDanych& stream) {
                return static_cast<T&>(s).ReadRecord(stream);
            },
            [](const TStrukturaPlikuOscyloskopu& s) { return static_cast<const T&>(s).PracaNaGazie.size(); },
            [last](const TStrukturaPlikuOscyloskopu& s) { return last(static_cast<const T&>(s)); }};
}

using V2 = TStrukturaPlikuOscyloskopu_ZefoOscV2_v2;

const std::array<Reader, 17>& Readers()
{
    static const std::array<Reader, 17> readers {
        ReaderOf<V2>([](const V2& s) { return s.PodgrzewanieWlaczone.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v4& s) { return s.Obciazenie.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v5& s) { return s.LTFT_B1.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v6& s) { return s.LTFT_B2.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v7& s) { return s.OBD_PetlaZamknieta.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v8& s) { return s.OBD_KorekcjaWypadkowa_B2.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v9& s) { return s.OproznianieWlaczone.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v10& s) { return s.VLM2_Odchylka.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v11>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v11& s) { return s.VLM2_WymuszonaPracaNaBenzynie.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v12>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v12& s) { return s.VLM2_OdchylkaPoprawna.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v13>(
            [](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v13& s) { return s.VLM2_wTrybieOpenLoop.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>([](const TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& s) {
            return s.VLM2_OczekiwanieNaRozgrzanieSilnika.size();
        }),
        ReaderOf<TStrukturaPlikuOscyloskopu_v1_10>(
            [](const TStrukturaPlikuOscyloskopu_v1_10& s) { return s.TempReduktora.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_v1_11>(
            [](const TStrukturaPlikuOscyloskopu_v1_11& s) { return s.Lambda2.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_v1_13>(
            [](const TStrukturaPlikuOscyloskopu_v1_13& s) { return s.Lambda2.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_v1_14>(
            [](const TStrukturaPlikuOscyloskopu_v1_14& s) { return s.Lambda2.size(); }),
        ReaderOf<TStrukturaPlikuOscyloskopu_v1_15>(
            [](const TStrukturaPlikuOscyloskopu_v1_15& s) { return s.PodgrzewanieWlaczone.size(); }),
    };
    return readers;
}

void ReadHeader(TStrukturaPlikuOscyloskopu& s, TSerializacjaDanych& stream)
{
    if (auto* current = dynamic_cast<V2*>(&s))
        current->ReadHeader(stream);
    else
        dynamic_cast<TStrukturaPlikuOscyloskopu_v1_10&>(s).ReadHeader(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Reader& reader = Readers()[data[0] % Readers().size()];
    const QByteArray image(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    TSerializacjaDanych whole;
    whole.SetBytes(image);
    const auto all = reader.create();
    try {
        all->Read(whole);
    } catch (const std::exception&) {
        return 0; // the image ends inside the header
    }
    const std::size_t wholeRecords = reader.lastChannelSamples(*all);
    fuzz::Check(reader.samples(*all) == wholeRecords || reader.samples(*all) == wholeRecords + 1);

    // The same records one at a time, after the header.
    TSerializacjaDanych records;
    records.SetBytes(image);
    const auto again = reader.create();
    ReadHeader(*again, records);
    std::size_t count = 0;
    while (reader.readRecord(*again, records))
        ++count;
    fuzz::Check(count == wholeRecords);
    fuzz::Check(reader.samples(*again) == reader.samples(*all));
    fuzz::Check(reader.lastChannelSamples(*again) == wholeRecords);
    fuzz::Check(records.GetRemaining() == whole.GetRemaining());
    return 0;
}
