#pragma once

#include "VirtualZefoEvent.h"
#include "VirtualZefoInterfaces.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TAVirtualZefo;
class TSerializacjaDanych;

// Root of every object the parameter registry holds: number, active flag and
// the operations of the processing cycle.
class TVirtualZefoInternalParam {
public:
    virtual ~TVirtualZefoInternalParam() = default;

    virtual void LatchChangeFlags() = 0;
    virtual void AttachToOwner(TAVirtualZefo* owner) = 0;
    virtual void DecodeRawData() = 0;
    virtual void EncodeRawData() = 0;
    virtual void SaveToStream(TSerializacjaDanych& stream) = 0;
    virtual void LoadFromStream(TSerializacjaDanych& stream) = 0;

    void SetNumber(std::int32_t number) { number_ = number; }
    std::int32_t GetNumber() const { return number_; }
    void SetActive(std::uint8_t active) { active_ = active; }
    std::uint8_t IsActive() const { return active_; }

private:
    std::uint8_t active_ = 0;
    std::int32_t number_ = 0;
};

// The registry of a controller's parameter and command objects, keyed by
// number. It does not own the objects; the definition holds them.
class TVirtZefoParamBucket {
public:
    explicit TVirtZefoParamBucket(unsigned capacity);

    // Throws std::out_of_range("vector") for a number at or above the capacity.
    void RegisterParameter(TVirtualZefoInternalParam* param, unsigned number, const char* name);
    void UnregisterParameter(TVirtualZefoInternalParam* param, unsigned number);
    void DeactivateParameter(TVirtualZefoInternalParam* param, unsigned number);
    void ActivateParameter(TVirtualZefoInternalParam* param, unsigned number);

    bool FindByNumber(unsigned number, TVirtualZefoInternalParam*& param);

    // Lookup by number followed by a safe cast to the wanted interface: true
    // only when both succeed; `out` is null otherwise. Never raises.
    template <typename Interface>
    bool FindAs(unsigned number, Interface*& out)
    {
        TVirtualZefoInternalParam* param = nullptr;
        out = FindByNumber(number, param) ? dynamic_cast<Interface*>(param) : nullptr;
        return out != nullptr;
    }
    void GetEntry(unsigned number, TVirtualZefoInternalParam*& param, bool& used, QString& name,
                  EParamBucketInfo& state) const;
    unsigned GetHighestNumber() const { return highestNumber_; }
    unsigned GetCapacity() const { return capacity_; }

    void DecodeAll();
    void LatchChangeFlags();
    void AttachAllToOwner(TAVirtualZefo* owner);

    std::vector<TVirtualZefoInternalParam*> GetParameterTable() const { return table_; }

    TVirtualZefoEvent UpdatedEvent;

private:
    unsigned highestNumber_ = 0;
    unsigned capacity_;
    std::vector<TVirtualZefoInternalParam*> table_;
    std::vector<TVirtualZefoInternalParam*> registration_;
    std::vector<EParamBucketInfo> state_;
    // Only the numbers registered: a definition's registry is made anew for
    // every definition, and a table up to its highest number (in the
    // thousands) costs more to grow and fill than the few hundred names held.
    std::unordered_map<unsigned, QString> names_;
    std::vector<bool> used_;
};
