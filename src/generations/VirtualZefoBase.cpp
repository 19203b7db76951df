/*
 * Builds a definition's socket, parameter registry, queue and translator, then answers the
 * controller interface by looking parameters up in the registry by number. Setup runs
 * CreateParameters, CompleteParameters and Initialize, and only once. Refresh and Process decode
 * the parameters, and Process then runs the queue. Saving writes [number][length][block] records
 * through WriteRecord. Loading reads those records back and finds the next record from each
 * record's stored length, not from what the parameter consumed.
 */
#include "VirtualZefoBase.h"

#include "CommPort.h"
#include "SerializacjaDanych.h"
#include "VirtZefoLangTranslator.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoParamWithString.h"
#include "VirtualZefoTransmissionQueue.h"

#include <algorithm>

namespace {

constexpr std::int32_t kSocketTimeoutPause = 500;

} // namespace

TVirtualZefoBase::TVirtualZefoBase(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : port_(std::move(port))
{
    // Without a port no socket is made, and the queue is given a null socket.
    if (port_) {
        socket_ = port_->CreateSocket();
        socket_->SetTimeoutPause(kSocketTimeoutPause);
    }
    registry_ = std::make_unique<TVirtZefoParamBucket>(kRegistryCapacity);
    queue_ = std::make_unique<TVirtualZefoTransmissionQueue>();
    queue_->SetSocket(socket_.get());
    translator_ = std::make_unique<TVirtZefoLangTranslator>(languageFile);
}

TVirtualZefoBase::~TVirtualZefoBase() = default;

void TVirtualZefoBase::ReplaceQueue(std::unique_ptr<TVirtualZefoTransmissionQueue> queue)
{
    queue_ = std::move(queue);
    // The replacement queue gets the same socket, which is null when there is no port.
    queue_->SetSocket(socket_.get());
}

bool TVirtualZefoBase::CheckPortState()
{
    // With no port there is nothing to compare against, so the state always counts as matching.
    return !port_ || port_->IsOpen() == connected_;
}

QString TVirtualZefoBase::Translate(const QString& key) { return translator_->Translate(key); }

void TVirtualZefoBase::Initialize(zefo::DefinitionFactory*)
{
    initialised_ = true;
    // Applying the current file again translates the value names of the parameters that now exist
    // and fires LanguageChangedEvent.
    SetLanguageFile(GetLanguageFile());
}

void TVirtualZefoBase::Setup(zefo::DefinitionFactory* recogniser)
{
    // A second Setup returns at once, so parameters are never built twice.
    if (initialised_)
        return;
    CreateParameters();
    CompleteParameters();
    Initialize(recogniser);
}

void TVirtualZefoBase::SetLanguageFile(const QString& fileName)
{
    translator_->SetLanguageFile(fileName);
    // Only parameters with value names are translated again; the other entries are left as they
    // are.
    for (TVirtualZefoInternalParam* entry : registry_->GetParameterTable()) {
        if (auto* withString = dynamic_cast<TVirtualZefoParamWithString*>(entry))
            withString->TranslateValueNames();
    }
    LanguageChangedEvent.Fire();
}

QString TVirtualZefoBase::GetLanguageFile() const { return translator_->GetLanguageFile(); }

bool TVirtualZefoBase::Connect()
{
    // The result is the inverse of the flag: true without a port, and false once the definition
    // counts as connected.
    connected_ = port_ != nullptr;
    return !connected_;
}

bool TVirtualZefoBase::IsPortOpen() { return port_ ? port_->IsOpen() : connected_; }

// The port is closed even when the definition is not connected; the result is true for that case
// and false after a real disconnect.
bool TVirtualZefoBase::Disconnect()
{
    if (port_)
        port_->Close();
    if (!connected_)
        return true;
    connected_ = false;
    // The socket is detached before the queue is cleared, and nothing in this class attaches it
    // again except ReplaceQueue.
    queue_->SetSocket(nullptr);
    queue_->Clear();
    if (port_)
        port_->Close();
    return false;
}

bool TVirtualZefoBase::PollTransmission() { return queue_->Poll(); }

void TVirtualZefoBase::Refresh()
{
    // Unlike Process, Refresh also attaches every parameter to this definition again before
    // decoding.
    registry_->LatchChangeFlags();
    registry_->AttachAllToOwner(this);
    registry_->DecodeAll();
}

void TVirtualZefoBase::Process()
{
    registry_->LatchChangeFlags();
    registry_->DecodeAll();
    // The queue runs after decoding, so it sees the values just decoded.
    queue_->Process();
}

bool TVirtualZefoBase::HasParameter(unsigned number)
{
    TVirtualZefoInternalParam* object = nullptr;
    return registry_->FindByNumber(number, object);
}

bool TVirtualZefoBase::GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& handler)
{
    return registry_->FindAs(number, handler);
}

bool TVirtualZefoBase::GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar)
{
    return registry_->FindAs(number, scalar);
}

bool TVirtualZefoBase::GetCommandHandler(unsigned number, TAVirtualZefoCommandHandler*& command)
{
    return registry_->FindAs(number, command);
}

bool TVirtualZefoBase::Get2DParam(unsigned number, TAVirtualZefo2DParam*& param2D)
{
    return registry_->FindAs(number, param2D);
}

bool TVirtualZefoBase::GetParamWithString(unsigned number, TAVirtualZefoParamWithString*& withString)
{
    return registry_->FindAs(number, withString);
}

bool TVirtualZefoBase::GetParamInfo(unsigned number, TAVirtualZefoParamHandler*& handler, EParamBucketInfo& state,
                                    QString& name, bool& used)
{
    TVirtualZefoInternalParam* object = nullptr;
    registry_->GetEntry(number, object, used, name, state);
    // The entry's name, state and used flag are filled even when the object is no handler; the
    // result says only whether it is one.
    handler = dynamic_cast<TAVirtualZefoParamHandler*>(object);
    return handler != nullptr;
}

void TVirtualZefoBase::WriteRecord(TSerializacjaDanych& stream, TSerializacjaDanych& block,
                                   TVirtualZefoInternalParam& object)
{
    // One scratch block is shared by all records, so clearing it keeps the previous record's bytes
    // out; its size becomes the stored length that lets a loader step over the record.
    block.Clear();
    object.SaveToStream(block);
    stream.WriteInt(object.GetNumber());
    stream.WriteInt(static_cast<std::int32_t>(block.GetSize()));
    stream.Append(block);
}

void TVirtualZefoBase::SaveParameters(TSerializacjaDanych& stream)
{
    TSerializacjaDanych block;
    // Numbers are walked from 0 to capacity minus 1, so the records come out in ascending order
    // and empty numbers write nothing.
    for (unsigned number = 0; number < registry_->GetCapacity(); ++number) {
        TVirtualZefoInternalParam* object = nullptr;
        if (registry_->FindByNumber(number, object))
            WriteRecord(stream, block, *object);
    }
}

void TVirtualZefoBase::SaveParametersByNumber(TSerializacjaDanych& stream, const std::vector<std::int32_t>& numbers)
{
    TSerializacjaDanych block;
    for (const std::int32_t number : numbers) {
        TVirtualZefoInternalParam* object = nullptr;
        if (registry_->FindByNumber(static_cast<unsigned>(number), object))
            WriteRecord(stream, block, *object);
    }
}

void TVirtualZefoBase::SaveParameterObjects(TSerializacjaDanych& stream,
                                            const std::vector<TVirtualZefoInternalParam*>& parameters)
{
    TSerializacjaDanych block;
    for (TVirtualZefoInternalParam* object : parameters) {
        // Null entries in the list write no record.
        if (object)
            WriteRecord(stream, block, *object);
    }
}

void TVirtualZefoBase::LoadParameters(TSerializacjaDanych& stream)
{
    while (stream.GetRemaining() > 0) {
        const std::int32_t number = stream.ReadInt();
        // With number 12 and length 4 read and the block starting at position 8, the next record
        // starts at 12, whether parameter 12 read 3 bytes, 6 bytes or was not found at all.
        const std::int32_t length = stream.ReadInt();
        const std::int64_t blockStart = stream.GetPosition();
        TVirtualZefoInternalParam* object = nullptr;
        // Negative numbers turn into numbers beyond the capacity and are not found.
        if (registry_->FindByNumber(static_cast<unsigned>(number), object))
            object->LoadFromStream(stream);
        // The next record starts where this one says it ends, whatever the
        // object read: a block written by a parameter of another kind must
        // not throw the rest of the file off.
        const std::int64_t end = stream.GetSize();
        if (length < 0) {
            // A damaged record: stepping back would read the same bytes
            // again, possibly for ever. Nothing after it can be trusted.
            stream.SetPosition(static_cast<std::int32_t>(end));
            return;
        }
        // Clamping to the stream's size makes an overlong length end the loop instead of seeking
        // past the data.
        stream.SetPosition(static_cast<std::int32_t>(std::min(blockStart + length, end)));
    }
}
