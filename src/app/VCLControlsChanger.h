#pragma once

#include "VCLControlWrapper.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Geometry and font size of one listed control when the snapshot was taken.
struct TVCLObjectProperties {
    virtual ~TVCLObjectProperties() = default;
    std::int32_t Left = 0, Width = 0, Top = 0, Height = 0;
    std::int32_t RoomBelow = 0, RoomRight = 0; // to the parent's bottom and right edges; 0 without a parent
    std::int32_t MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
    std::int32_t FontSize = 0;
    std::int32_t TabHeight = 0;
    std::int32_t MinSize = 0;
    const QObject* Object = nullptr;
    QString Name;
};

// The application object's record: the font sizes of hints, icons and menus.
struct TVCLScreenProperties final : TVCLObjectProperties {
    std::int32_t HintFontSize = 0, IconFontSize = 0, MenuFontSize = 0;
};

// A flat list of the controls of one or more forms (each form with every
// control inside it, or the application object itself) to which one
// setting is applied at once: enabled state, click handler or font charset.
//
// The list holds plain references; an entry whose object has been destroyed
// is skipped.
class TVCLControlsChanger {
public:
    // The property a listed widget keeps its font charset in; Qt renders
    // Unicode and has no charset of its own, so the value is kept for what
    // draws with a code page of its own.
    static constexpr const char* FontCharsetProperty = "fontCharset";
    // The application object keeps the charset of its menus here.
    static constexpr const char* MenuFontCharsetProperty = "menuFontCharset";

    TVCLControlsChanger() = default;
    explicit TVCLControlsChanger(QObject* control) { AddControl(control); }
    TVCLControlsChanger(const TVCLControlsChanger&) = delete;
    TVCLControlsChanger& operator=(const TVCLControlsChanger&) = delete;

    // Puts every control inside `component` (depth first, parent before its
    // children) at the front of the list and the component itself at the end.
    void AddControl(QObject* component);
    void AddControls(const std::vector<QObject*>& components);
    void Clear() { list_.clear(); }
    // Removes every occurrence.
    void RemoveControl(const QObject* control);

    void SetEnabled(bool enabled);
    void SetOnClick(const TVCLControlWrapper::ClickHandler& handler);
    void SetFontCharset(std::uint8_t charset);
    void TakeSnapshot();

    std::vector<QObject*> GetControls() const;
    const std::vector<std::unique_ptr<TVCLObjectProperties>>& GetSnapshot() const { return snapshot_; }

private:
    std::vector<QPointer<QObject>> list_;
    std::vector<std::unique_ptr<TVCLObjectProperties>> snapshot_;
    std::vector<std::unique_ptr<TVCLControlWrapper>> clickWrappers_;
};
