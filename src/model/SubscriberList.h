#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The ordered subscribers of one event, each held once. A walk calls the
// entries present when it starts, in order. A subscriber removed during the
// walk is only marked, so the entries behind it keep their places: nobody is
// skipped or called twice, and one removed before its turn is not called.
// Entries added during the walk go to the end and are first called by the
// next walk.
template <typename Closure>
class TSubscriberList {
public:
    void Add(const Closure& closure)
    {
        if (std::none_of(entries_.begin(), entries_.end(),
                         [&](const Entry& entry) { return entry.IsLive(closure); }))
            entries_.push_back(Entry{closure});
    }

    void Remove(const Closure& closure)
    {
        for (Entry& entry : entries_)
            if (entry.IsLive(closure))
                entry.removed = true;
        if (!walking_)
            DropRemoved();
    }

    int Count() const
    {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [](const Entry& entry) { return !entry.removed; }));
    }

    template <typename... Args>
    void CallAll(Args... args)
    {
        const WalkScope walk(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed)
                continue;
            const Closure closure = entries_[i].closure; // a copy: the call may reallocate the list
            closure(args...);
        }
    }

private:
    struct Entry {
        Closure closure;
        bool removed = false;

        bool IsLive(const Closure& other) const { return !removed && closure == other; }
    };

    // Marks the list as walked and drops the marked entries however the walk
    // ends, a subscriber's exception included.
    class WalkScope {
    public:
        explicit WalkScope(TSubscriberList& list) : list_(list), outer_(list.walking_) { list_.walking_ = true; }
        ~WalkScope()
        {
            list_.walking_ = outer_;
            if (!outer_)
                list_.DropRemoved();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        TSubscriberList& list_;
        const bool outer_;
    };

    void DropRemoved() { std::erase_if(entries_, [](const Entry& entry) { return entry.removed; }); }

    std::vector<Entry> entries_;
    bool walking_ = false;
};
