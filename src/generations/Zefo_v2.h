#pragma once

#include "AZefo_v2.h"
#include "PacketTable.h"
#include "ParameterTable.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoBase.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class TKontrolerMarkiZefo_v2;
class TKontrolerZefo_v2;
class TVZPar_template1BitParamWithRemoteSetValue;
class TVZPar_template1ByteCustomStringParam;
class TVZPar_template1ByteParam;
class TVZPar_template4ByteParam;
class TVirtualZefoTransmissionQueue_v2;

// The definition of controller generation 2 and the root of every later
// generation's definition: its packets, its parameters by number, the
// decoders of its replies, a second queue on 20 sockets of its own for the
// live data, and the application-side controller and brand hooks it owns.
//
// How the tables build it (CreateParameters):
//  1. CreatePacketSet() makes every packet (AddPacket; the second-queue
//     live-data packet goes to liveDataPacket_) before any parameter exists;
//  2. CreateParameterGroups() builds the groups in ascending number order,
//     each object constructed with the packet that carries its write
//     (Packet(...)) and registered at once (Register), so the registry's
//     order is the tables';
//  3. FinishPacketSet() binds the payloads to the parameters' raw data,
//     finishes every packet and subscribes the reply handlers. It runs from
//     CompleteParameters, after every generation's CreateParameters, so a
//     payload may name a parameter that any generation of the chain builds;
//     one that none builds stops the build.
// Every packet and parameter is owned here through one shared pointer; the
// registry only refers to them.
//
// A later generation derives from its parent and changes the tables through
// the virtual table accessors (PacketRows, ExtendParameterRows, the decode
// rows, the settings-image layout and blocks): each starts from the parent's
// answer and adds or replaces what the generation changes.
class TZefo_v2 : public TVirtualZefoBase, public TAZefo_v2 {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::uint8_t kLeadByte = 0xF0;
    static constexpr int kSecondQueueSockets = 20;
    static constexpr unsigned kPacketPriority = 10;
    static constexpr std::size_t kWorkTimeCounters = 5;

    TZefo_v2(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);
    ~TZefo_v2() override;

    void CreateParameters() override;
    // Binds and finishes the packet set (FinishPacketSet).
    void CompleteParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;
    void SetLanguageFile(const QString& fileName) override;
    bool Disconnect() override;
    void Refresh() override;
    // Queues first, then the decoding of what their replies stored, then the
    // application-side controller and the brand hooks.
    void Process() override;
    // The waits below run on the caller's thread without returning to the
    // event loop; each ends when its queue is idle, and at the latest when
    // the time its packet's sends can take is over (the queue is then
    // cleared, so the packet fails).
    bool ReadSettingsImageAndWait() override;
    bool RequestLiveData() override;
    bool ReadAllSettingsAndWait() override;
    void LoadParameters(TSerializacjaDanych& stream) override;

    // Reply handlers, subscribed to their packets' success events. They only
    // store raw bytes and bits; the decoding pass of Process converts them.
    virtual void OnSettingsReply();
    virtual void OnSettingsImageReply();
    // The reply of the second image read (0xF0 0x0C 0x01), decoded as the
    // first one is, before the application side reads its start code.
    virtual void OnSettingsImagePart1Reply();
    virtual void OnCalibrationAbortReply();
    // False when the data is too short for an image.
    virtual bool DecodeSettingsImage(const Bytes& data);
    virtual void OnLiveDataReply();
    virtual void OnMainQueueLiveDataReply();
    virtual void DecodeLiveData(const Bytes& data);
    virtual void OnBootloaderInfoReply();

    // A new, set-up definition of the connected controller's generation
    // (parameter 1), built by the recogniser this definition was set up
    // with; null without a recogniser or for an unknown generation.
    virtual std::shared_ptr<TZefo_v2> CreateDefinitionFromFirmwareInfo();
    virtual void ProcessQueues();
    // Live data while a firmware update runs; true when fresh live data
    // have been seen.
    virtual bool RequestLiveDataAndWait();
    virtual void SaveSettings(TSerializacjaDanych& stream);
    virtual bool LoadSettings(TSerializacjaDanych& stream);
    // Demo settings: a named header, then the records of the parameters the
    // live-data request carries (Zefo_v2_Demo.cpp).
    virtual void SaveDemoSettings(TSerializacjaDanych& stream);
    virtual bool LoadDemoSettings(TSerializacjaDanych& stream);
    virtual void ConfigureSettingsPackets() {}

    TAKontrolerZefo_v2* GetKontroler() override;
    // Null before Initialize.
    TKontrolerZefo_v2* GetKontrolerZefo() const { return kontroler_.get(); }
    TKontrolerMarkiZefo_v2* GetMarki() const { return marki_.get(); }
    std::uint8_t GetLeadByte() const { return leadByte_; }
    TVirtualZefoTransmissionQueue_v2& GetSecondQueue() const { return *secondQueue_; }
    // Work-time counter 0..4 (A to E); null before the parameters are built.
    TVZPar_template4ByteParam* GetWorkTimeCounter(std::size_t index) const { return workTimeCounters_.at(index).get(); }

    // The main-queue packet with these request bytes (lead byte first, as in
    // {0xF0, 0x0C, 0x00}); FindPacket answers null, Packet throws
    // std::out_of_range, when there is none.
    TVZTransmissionCombinedPacket_v2* FindPacket(const Bytes& request) const;
    TVZTransmissionCombinedPacket_v2& Packet(const Bytes& request) const;
    // The live-data packet of the second queue (same request bytes as the
    // main-queue one, {0xF0, 0x01, 0x01}).
    TVZTransmissionCombinedPacket_v2* GetLiveDataPacket() const { return liveDataPacket_.get(); }
    // The rows every live-data reply of the full length stores, whatever
    // its values; a generation may store more (DecodeLiveData).
    const zefo::layout::DecodeRows& GetLiveDataDecodeRows() const { return GetDecodeTables().liveData; }
    // Number of packets made so far, the second-queue one included.
    std::size_t GetPacketCount() const { return packets_.size() + (liveDataPacket_ ? 1 : 0); }

    // The object registered under `number` as T, whether active or not;
    // null when there is none or it is not a T.
    template <typename T>
    T* FindParameter(unsigned number) const;

    // The section lengths of this generation's settings image; its size is
    // the reply length of the image reads.
    virtual zefo::layout::SettingsImageLayout GetSettingsImageLayout() const;

protected:
    // --- The generation's tables ---
    // Each answers a fresh copy; an override calls its parent's first and
    // adds or replaces rows. They are read while the parameters are built
    // (packet rows, parameter rows) and on the first decoding (decode rows).

    // Payload of the settings write; the settings section of the image holds
    // the same bytes.
    virtual zefo::layout::Items SettingsBlock() const;
    // Payload of the information-area write; the image's information area
    // begins with the same bytes.
    virtual zefo::layout::Items InformationBlock() const;
    virtual zefo::PacketRows PacketRows() const;
    virtual zefo::layout::DecodeRows SettingsImageRows() const;
    virtual zefo::layout::DecodeRows LiveDataRows() const;
    virtual zefo::layout::DecodeRows BootloaderInfoRows() const;
    // The rows of one parameter group before they are built; a generation
    // adds its rows or replaces its parent's (zefo::MergeRows).
    virtual void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const;

    // --- Building helpers for the per-group builders ---

    // Makes a main-queue packet and files it under its request bytes.
    std::shared_ptr<TVZTransmissionCombinedPacket_v2> AddPacket(const Bytes& request,
                                                                unsigned priority = kPacketPriority);
    // Files a packet made by the caller (the instruction packet).
    template <typename P>
    std::shared_ptr<P> AddPacket(const Bytes& request, std::shared_ptr<P> packet);
    // Keeps the object and registers it under number and name; returns it.
    template <typename T>
    std::shared_ptr<T> Register(std::shared_ptr<T> object, unsigned number, const char* name);
    // Keeps an object that is not registered (a converter's source).
    template <typename T>
    std::shared_ptr<T> Keep(std::shared_ptr<T> object);
    // Builds the objects of a table of rows in order, each registered at
    // once and then configured from its row (ParameterTable.h).
    zefo::TableObjects CreateFromTable(std::span<const zefo::ParameterRow> rows);
    // The group's rows as this generation extends them, built.
    zefo::TableObjects CreateGroup(zefo::ParameterGroup group, std::span<const zefo::ParameterRow> rows);

    // --- One builder per group, in the order CreateParameters calls them ---
    void CreatePacketSet();
    // The five groups below, in this order.
    void CreateParameterGroups();
    void CreateIdentityParameters();
    void CreateSettingsParameters();
    void CreateCorrectionParameters();
    void CreateLiveValueParameters();
    void CreateMapAndStateParameters();
    void FinishPacketSet();

    // Appends the payload entries to a packet that holds its request bytes;
    // `request` names the packet in a table fault.
    void BindPayload(TVZTransmissionCombinedPacket_v2& packet, const zefo::layout::Items& items,
                     const Bytes& request) const;

    // A later generation puts its own classes here before calling Initialize.
    void SetKontroler(std::unique_ptr<TKontrolerZefo_v2> kontroler);
    void SetMarki(std::unique_ptr<TKontrolerMarkiZefo_v2> marki);

    // --- Objects the operations use by role; set by the builders ---
    std::shared_ptr<TVZTransmissionCombinedPacket_v2> liveDataPacket_;
    // 1: the definition's generation number as a value.
    std::shared_ptr<TVZPar_template1ByteParam> par1_;
    // 161, 162: temperature-sensor kinds; 164: manifold pressure sensor kind.
    std::shared_ptr<TVZPar_template1ByteCustomStringParam> par161_;
    std::shared_ptr<TVZPar_template1ByteCustomStringParam> par162_;
    std::shared_ptr<TVZPar_template1ByteCustomStringParam> par164_;
    // 1310: LPG valve open.
    std::shared_ptr<TVZPar_template1BitParamWithRemoteSetValue> par1310_;
    // The unregistered work-time counters A to E behind 600 to 604.
    std::array<std::shared_ptr<TVZPar_template4ByteParam>, 5> workTimeCounters_;
    // Section offsets of the settings image, set by DecodeSettingsImage.
    std::array<std::int32_t, 8> settingsImageLayout_{};

private:
    // True while the queues still have their sockets: a port was given and
    // Disconnect has not run.
    bool CanReachController() const;
    // Runs `step` while `busy` answers true, for at most the time that
    // `requests` sends of `packet` with all its repeats can take; past that,
    // `queue` is cleared.
    template <typename Busy, typename Step>
    void WaitBounded(TVirtualZefoTransmissionQueue& queue, const TVZTransmissionCombinedPacket_v2& packet,
                     int requests, Busy busy, Step step);
    std::uint32_t WaitLimitMs(const TVZTransmissionCombinedPacket_v2& packet, int requests) const;

    // The decode rows, taken from the table accessors on first use.
    struct DecodeTables {
        zefo::layout::DecodeRows settingsImage;
        zefo::layout::DecodeRows liveData;
        zefo::layout::DecodeRows bootloaderInfo;
    };
    const DecodeTables& GetDecodeTables() const;
    static std::size_t ReplyLengthOf(const TVZTransmissionCombinedPacket_v2* packet);

    std::uint8_t leadByte_ = kLeadByte;
    std::vector<std::shared_ptr<TVirtualZefoCommPortSocket>> secondSockets_;
    std::unique_ptr<TVirtualZefoTransmissionQueue_v2> secondQueue_;
    std::map<Bytes, std::shared_ptr<TVZTransmissionCombinedPacket_v2>> packets_;
    // The rows the packet set is built from, kept between its two steps.
    zefo::PacketRows packetRows_;
    mutable std::optional<DecodeTables> decodeTables_;
    // Declared after the packets: parameters leave their packets' events
    // while the packets still exist.
    std::vector<std::shared_ptr<TVirtualZefoInternalParam>> objects_;
    bool detached_ = false;
    std::unique_ptr<TKontrolerZefo_v2> kontroler_;
    std::unique_ptr<TKontrolerMarkiZefo_v2> marki_;
};

template <typename T>
T* TZefo_v2::FindParameter(unsigned number) const
{
    TVirtualZefoInternalParam* object = nullptr;
    bool used = false;
    QString name;
    EParamBucketInfo state = EParamBucketInfo::Free;
    GetRegistry().GetEntry(number, object, used, name, state);
    return dynamic_cast<T*>(object);
}

template <typename P>
std::shared_ptr<P> TZefo_v2::AddPacket(const Bytes& request, std::shared_ptr<P> packet)
{
    if (!packets_.emplace(request, packet).second)
        throw std::logic_error("TZefo_v2: two packets with the same request bytes");
    return packet;
}

template <typename T>
std::shared_ptr<T> TZefo_v2::Register(std::shared_ptr<T> object, unsigned number, const char* name)
{
    GetRegistry().RegisterParameter(object.get(), number, name);
    objects_.push_back(object);
    return object;
}

template <typename T>
std::shared_ptr<T> TZefo_v2::Keep(std::shared_ptr<T> object)
{
    objects_.push_back(object);
    return object;
}
