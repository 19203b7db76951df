#pragma once

#include "VirtualZefoEvent.h"
#include "VirtualZefoInterfaces.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zefo {
class DefinitionFactory;
}
class TSerializacjaDanych;
class TVirtZefoLangTranslator;
class TVirtZefoParamBucket;
class TVirtualZefoCommPort;
class TVirtualZefoCommPortSocket;
class TVirtualZefoInternalParam;
class TVirtualZefoTransmissionQueue;

// Common base of every controller definition: one socket on the shared port,
// the parameter registry keyed by number, the transmission queue serving the
// socket and the translator of value names. It answers the abstract
// controller interface through which controls and views reach parameters.
//
// A definition without a port models its parameters all the same; its queue
// has no socket, so nothing it sends reaches a controller.
class TVirtualZefoBase : public virtual TAVirtualZefo {
public:
    static constexpr unsigned kRegistryCapacity = 10000;

    TVirtualZefoBase(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);
    ~TVirtualZefoBase() override;
    TVirtualZefoBase(const TVirtualZefoBase&) = delete;
    TVirtualZefoBase& operator=(const TVirtualZefoBase&) = delete;

    // False when the port's open state no longer matches the connected flag
    // (the port was closed under a connected definition).
    virtual bool CheckPortState();
    virtual QString Translate(const QString& key);
    virtual void CreateParameters() {}
    // Runs once the whole chain of CreateParameters has built every
    // parameter, before Initialize: what refers to parameters of any
    // generation is bound here.
    virtual void CompleteParameters() {}
    virtual void Initialize(zefo::DefinitionFactory* recogniser);
    // Builds the parameters, completes them and initialises the definition,
    // once.
    virtual void Setup(zefo::DefinitionFactory* recogniser);
    virtual void SetLanguageFile(const QString& fileName);
    virtual QString GetLanguageFile() const;

    bool Connect() override;
    bool IsPortOpen() override;
    bool Disconnect() override;
    bool PollTransmission() override;
    void Refresh() override;
    void Process() override;

    bool HasParameter(unsigned number) override;
    bool GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& handler) override;
    bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar) override;
    bool GetCommandHandler(unsigned number, TAVirtualZefoCommandHandler*& command) override;
    bool Get2DParam(unsigned number, TAVirtualZefo2DParam*& param2D) override;
    bool GetParamWithString(unsigned number, TAVirtualZefoParamWithString*& withString) override;
    bool GetParamInfo(unsigned number, TAVirtualZefoParamHandler*& handler, EParamBucketInfo& state, QString& name,
                      bool& used) override;

    virtual bool ReadSettingsImageAndWait() { return false; }
    virtual bool RequestLiveData() { return false; }
    virtual bool ReadAllSettingsAndWait() { return false; }

    // Record stream: [number][length][block] records, little-endian, with no
    // header or terminator of their own.
    virtual void SaveParameters(TSerializacjaDanych& stream);
    virtual void LoadParameters(TSerializacjaDanych& stream);
    virtual void SaveParametersByNumber(TSerializacjaDanych& stream, const std::vector<std::int32_t>& numbers);
    virtual void SaveParameterObjects(TSerializacjaDanych& stream,
                                      const std::vector<TVirtualZefoInternalParam*>& parameters);

    bool IsInitialized() const { return initialised_; }
    bool IsConnected() const { return connected_; }
    const std::shared_ptr<TVirtualZefoCommPort>& GetPort() const { return port_; }
    TVirtZefoParamBucket& GetRegistry() const { return *registry_; }
    TVirtZefoLangTranslator& GetTranslator() const { return *translator_; }
    // The main queue; never null.
    TVirtualZefoTransmissionQueue& GetQueue() const { return *queue_; }

    // Fired at the end of every SetLanguageFile.
    TVirtualZefoEvent LanguageChangedEvent;

protected:
    // Null without a port.
    TVirtualZefoCommPortSocket* GetSocket() const { return socket_.get(); }
    // Puts a generation's own queue class in place of the base queue; the
    // new queue serves the definition's socket.
    void ReplaceQueue(std::unique_ptr<TVirtualZefoTransmissionQueue> queue);

private:
    void WriteRecord(TSerializacjaDanych& stream, TSerializacjaDanych& block, TVirtualZefoInternalParam& object);

    bool initialised_ = false;
    bool connected_ = false;
    std::shared_ptr<TVirtualZefoCommPort> port_;
    std::shared_ptr<TVirtualZefoCommPortSocket> socket_;
    // Declared so that the registry goes first, then the queue, then the
    // translator: value-name parameters of a derived class keep a reference
    // to the translator, and the derived members are gone before these.
    std::unique_ptr<TVirtZefoLangTranslator> translator_;
    std::unique_ptr<TVirtualZefoTransmissionQueue> queue_;
    std::unique_ptr<TVirtZefoParamBucket> registry_;
};
