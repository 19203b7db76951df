#include "VCLControlsChanger.h"

void TVCLControlsChanger::AddControl(QObject*) {}
void TVCLControlsChanger::AddControls(const std::vector<QObject*>& components)
{
    for (QObject* component : components)
        AddControl(component);
}
void TVCLControlsChanger::RemoveControl(const QObject*) {}
void TVCLControlsChanger::SetEnabled(bool) {}
void TVCLControlsChanger::SetOnClick(const TVCLControlWrapper::ClickHandler&) {}
void TVCLControlsChanger::SetFontCharset(std::uint8_t) {}
void TVCLControlsChanger::TakeSnapshot() {}
std::vector<QObject*> TVCLControlsChanger::GetControls() const { return {}; }
