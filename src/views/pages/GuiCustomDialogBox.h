#pragma once

#include "BrandViews.h"

#include <cstdint>
#include <memory>

class TAVirtualZefo;
class TZefo_v11;

// Tells the user, with message "815", that a generation-11 controller
// reported one of its reserved status bits. A report only raises a flag; the
// box comes from the next refresh, never from inside the reply handling, and
// reports before that refresh make one box.
//
// Subscribed to the attached controller alone: a re-attach and the
// destructor remove the subscription.
class TGuiCustomDialogBox {
public:
    TGuiCustomDialogBox() = default;
    ~TGuiCustomDialogBox();
    TGuiCustomDialogBox(const TGuiCustomDialogBox&) = delete;
    TGuiCustomDialogBox& operator=(const TGuiCustomDialogBox&) = delete;

    // A controller of an older generation binds none; a report not yet shown
    // stays waiting.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    // Shows a waiting report.
    void Process();
    void OnReservedFlags() { messageFlag_ = 1; }

    bool IsMessageWaiting() const { return messageFlag_ != 0; }
    // The hooks through which the brand controller reaches the notice.
    zefo::BrandView AsBrandView();

private:
    void Unsubscribe();

    std::shared_ptr<TZefo_v11> zefo_;
    std::uint8_t messageFlag_ = 0;
};
