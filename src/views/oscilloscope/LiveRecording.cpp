/*
 * Maps each channel to its storage in a TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording and
 * appends raw samples there. RecordingVectorOf answers with a pointer to a double channel, a
 * ByteChannel for byte channels, or an empty result for a channel with no storage. AppendRaw then
 * pushes the raw value in the form that matches the answer.
 */
#include "LiveRecording.h"

#include "RecordLayout.h"

// FakeLine has no storage of its own and Count is not a channel, so both give an empty result, as
// does any value the switch does not list.
RecordingVector RecordingVectorOf(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& r, EKanal channel)
{
    using enum EKanal;
    switch (channel) {
    case CisnGazu: return &r.CisnGazu;
    case CisnMAP: return &r.CisnMAP;
    case Lambda1: return &r.Lambda1;
    case Lambda2: return &r.Lambda2;
    case TempGazu: return &r.TempGazu;
    case Zasilanie: return &r.Zasilanie;
    case TempReduktora: return &r.TempReduktora;
    case RPM: return &r.RPM;
    case Obciazenie: return &r.Obciazenie;
    case FakeLine: return {};
    case PracaNaGazie: return &r.PracaNaGazie;
    case CzasBenz1: return &r.CzasBenz1;
    case CzasBenz2: return &r.CzasBenz2;
    case CzasBenz3: return &r.CzasBenz3;
    case CzasBenz4: return &r.CzasBenz4;
    case CzasBenz5: return &r.CzasBenz5;
    case CzasBenz6: return &r.CzasBenz6;
    case CzasBenz7: return &r.CzasBenz7;
    case CzasBenz8: return &r.CzasBenz8;
    case CzasGaz1: return &r.CzasGaz1;
    case CzasGaz2: return &r.CzasGaz2;
    case CzasGaz3: return &r.CzasGaz3;
    case CzasGaz4: return &r.CzasGaz4;
    case CzasGaz5: return &r.CzasGaz5;
    case CzasGaz6: return &r.CzasGaz6;
    case CzasGaz7: return &r.CzasGaz7;
    case CzasGaz8: return &r.CzasGaz8;
    case PodgrzewanieWlaczone: return &r.PodgrzewanieWlaczone;
    // Byte channels are wrapped in ByteChannel so that AppendRaw can tell them from the double
    // channels.
    case OproznianieWlaczone: return ByteChannel {&r.OproznianieWlaczone};
    case OBD_Aktywnosc: return ByteChannel {&r.OBD_Aktywnosc};
    case OBD_IloscBledow: return &r.OBD_IloscBledow;
    case OBD_PetlaZamknieta: return &r.OBD_PetlaZamknieta;
    case OBD_STFT_B1: return &r.OBD_STFT_B1;
    case OBD_LTFT_B1: return &r.OBD_LTFT_B1;
    case OBD_KorekcjaWypadkowa_B1: return &r.OBD_KorekcjaWypadkowa_B1;
    case OBD_STFT_B2: return &r.OBD_STFT_B2;
    case OBD_LTFT_B2: return &r.OBD_LTFT_B2;
    case OBD_KorekcjaWypadkowa_B2: return &r.OBD_KorekcjaWypadkowa_B2;
    case OBD_Obroty: return &r.OBD_Obroty;
    case STFT_B1: return &r.STFT_B1;
    case LTFT_B1: return &r.LTFT_B1;
    case STFT_B2: return &r.STFT_B2;
    case LTFT_B2: return &r.LTFT_B2;
    case VLM2_STFT: return &r.VLM2_STFT;
    case VLM2_Odchylka: return &r.VLM2_Odchylka;
    case VLM2_WymuszonaPracaNaBenzynie: return ByteChannel {&r.VLM2_WymuszonaPracaNaBenzynie};
    case VLM2_wTrybieOpenLoop: return ByteChannel {&r.VLM2_wTrybieOpenLoop};
    case VLM2_OczekiwanieNaRozgrzanieSilnika: return ByteChannel {&r.VLM2_OczekiwanieNaRozgrzanieSilnika};
    case VLM2_OdchylkaPoprawna: return ByteChannel {&r.VLM2_OdchylkaPoprawna};
    case Count: break;
    }
    return {};
}

// An empty target is ignored; a byte channel gets the value passed through ChannelByte.
void AppendRaw(const RecordingVector& target, double raw)
{
    if (const auto* values = std::get_if<zefo::recordings::ChannelSamples*>(&target))
        (*values)->push_back(raw);
    else if (const auto* bytes = std::get_if<ByteChannel>(&target))
        bytes->samples->push_back(zefo::recordings::ChannelByte(raw));
}
