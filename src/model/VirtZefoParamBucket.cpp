/*
 * Keeps parameter objects in number-indexed slots, each with a state, a name and a used mark, plus
 * a separate list in registration order that DecodeAll, LatchChangeFlags and AttachAllToOwner
 * walk. A lookup by number succeeds only for a registered slot whose object is active, and each
 * success marks that slot used.
 */
#include "VirtZefoParamBucket.h"

#include <algorithm>
#include <stdexcept>

// A capacity of 0 is raised to 1, so every vector has at least one slot.
TVirtZefoParamBucket::TVirtZefoParamBucket(unsigned capacity)
    : capacity_(capacity == 0 ? 1 : capacity),
      table_(capacity_, nullptr),
      state_(capacity_, EParamBucketInfo::Free),
      used_(capacity_, false)
{
}

void TVirtZefoParamBucket::RegisterParameter(TVirtualZefoInternalParam* param, unsigned number, const char* name)
{
    if (number >= capacity_)
        throw std::out_of_range("vector");
    table_[number] = param;
    state_[number] = EParamBucketInfo::Registered;
    names_[number] = QString::fromLatin1(name ? name : "");
    used_[number] = false;
    param->SetNumber(static_cast<std::int32_t>(number));
    param->SetActive(1);
    // Registering the same object twice adds it twice here, so the cycle walks call it twice until
    // it is unregistered, which removes every copy.
    registration_.push_back(param);
    highestNumber_ = std::max(highestNumber_, number);
}

void TVirtZefoParamBucket::UnregisterParameter(TVirtualZefoInternalParam* param, unsigned number)
{
    if (number >= capacity_)
        throw std::out_of_range("vector");
    table_[number] = nullptr;
    // The slot is marked Removed, not Free, and its used mark and the highest number are left as
    // they were.
    state_[number] = EParamBucketInfo::Removed;
    names_.erase(number);
    std::erase(registration_, param);
}

void TVirtZefoParamBucket::DeactivateParameter(TVirtualZefoInternalParam* param, unsigned /*number*/)
{
    param->SetActive(0);
}

void TVirtZefoParamBucket::ActivateParameter(TVirtualZefoInternalParam* param, unsigned /*number*/)
{
    param->SetActive(1);
}

bool TVirtZefoParamBucket::FindByNumber(unsigned number, TVirtualZefoInternalParam*& param)
{
    param = nullptr;
    // The checks run in this order so the object of a slot that is not registered is never
    // dereferenced.
    if (number >= capacity_ || state_[number] != EParamBucketInfo::Registered || table_[number]->IsActive() != 1)
        return false;
    param = table_[number];
    used_[number] = true;
    return true;
}

void TVirtZefoParamBucket::GetEntry(unsigned number, TVirtualZefoInternalParam*& param, bool& used, QString& name,
                                    EParamBucketInfo& state) const
{
    if (number >= capacity_) {
        param = nullptr;
        used = false;
        name.clear();
        state = EParamBucketInfo::Free;
        return;
    }
    param = table_[number];
    used = used_[number];
    const auto named = names_.find(number);
    name = named != names_.end() ? named->second : QString();
    state = state_[number];
}

void TVirtZefoParamBucket::DecodeAll()
{
    // Index walk: a decode may register nothing, but stays safe if it does.
    for (std::size_t i = 0; i < registration_.size(); ++i)
        registration_[i]->DecodeRawData();
    // Subscribers hear of the update only after every registered object has decoded.
    UpdatedEvent.Fire();
}

void TVirtZefoParamBucket::LatchChangeFlags()
{
    for (std::size_t i = 0; i < registration_.size(); ++i)
        registration_[i]->LatchChangeFlags();
}

void TVirtZefoParamBucket::AttachAllToOwner(TAVirtualZefo* owner)
{
    for (std::size_t i = 0; i < registration_.size(); ++i)
        registration_[i]->AttachToOwner(owner);
}
