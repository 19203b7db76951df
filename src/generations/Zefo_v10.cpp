/*
 * Defines generation 10 on top of generation 9. It extends two code lists, lets the four
 * settings-image reads accept either image length, and installs the generation-10 brand and
 * controller objects. DecodeSettingsImage settles the length: the first image longer than the
 * layout's size switches the reads to the longer length and reopens the settings write to carry
 * one more byte. longImage_ keeps that switch from running twice.
 */
#include "Zefo_v10.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v10.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "WireRequests.h"

TZefo_v10::TZefo_v10(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v9(std::move(port), languageFile)
{
}

void TZefo_v10::CreateParameters()
{
    // The parent's parameters are made first; the entries below are then added to parameters 160
    // and 112.
    TZefo_v9::CreateParameters();
    SetGenerationNumber(kGeneration);
    AddLiteralCodes<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160, {{91, 14.0, "AXIS CNG"},
                                                            {97, 15.0, "ESIgas CNG"},
                                                            {107, 16.0, "QM-5V CNG"},
                                                            {115, 17.0, "QM-12V CNG"},
                                                            {122, 18.0, "ROCHESTER"}});
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{35, 35.0, "AEBINJ RP4SC"},
                                                                 {36, 36.0, "VALTEK TYPE 30 (2 Ohm, metal rail)"},
                                                                 {37, 37.0, "VALTEK TYPE 30 (2 Ohm, plastic rail)"},
                                                                 {38, 38.0, "Tomasetto IT01"},
                                                                 {39, 39.0, "QM-V06"},
                                                                 {40, 40.0, "QM-V06 BFC"},
                                                                 {41, 41.0, "IG1 RAIL (2 Ohm)"},
                                                                 {42, 42.0, "IG5 RAIL (2 Ohm)"}});
}

zefo::PacketRows TZefo_v10::PacketRows() const
{
    zefo::PacketRows rows = TZefo_v9::PacketRows();
    // Either image length is taken; the decoding tells them apart.
    for (const zefo::request::Request* request : zefo::request::ImageReads)
        zefo::RowOf(rows, *request).variableLength = true;
    return rows;
}

void TZefo_v10::Initialize(zefo::DefinitionFactory* recogniser)
{
    // This is set before calling down, and the check keeps a brand object a later generation set
    // first, as generation 11 does.
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v10>());
    TZefo_v9::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v10::MakeKontroler() { return std::make_unique<TKontrolerZefo_v10>(); }

TKontrolerZefo_v10* TZefo_v10::GetKontrolerV10() const
{
    // Null when the controller object is not a generation-10 one.
    return dynamic_cast<TKontrolerZefo_v10*>(GetKontrolerZefo());
}

bool TZefo_v10::DecodeSettingsImage(const Bytes& data)
{
    // Example: with a layout size of 1567, 1566 bytes decode nothing and return false, 1567 bytes
    // decode as they are, and 1568 bytes turn on the long image once before decoding.
    const auto imageSize = static_cast<std::size_t>(GetSettingsImageLayout().Size());
    if (data.size() < imageSize)
        return false;
    // Only reads that take either length bring the longer image; a
    // generation whose reads are of one length never grows its write.
    if (data.size() > imageSize && !longImage_ && Packet(zefo::request::SettingsImage).IsVariableLength())
        ConfigureSettingsPackets();
    return TZefo_v9::DecodeSettingsImage(data);
}

void TZefo_v10::ConfigureSettingsPackets()
{
    // This is set first, so a later long image is not configured again; a second pass would append
    // a second trailing byte to the write.
    longImage_ = true;
    for (const zefo::request::Request* request : zefo::request::ImageReads)
        Packet(*request).SetReplyLength(GetSettingsImageLayout().Size() + 1);
    // Reopened: the closing entry off, the trailing byte on, closed again.
    TVZTransmissionCombinedPacket_v2& write = Packet(zefo::request::SettingsWrite);
    write.RemoveLast();
    write.AddByte(0x00);
    write.Finish();
}
