#include "Form.h"

namespace quintaro {

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Form: return "Form";
    case Kind::MenuItem: return "MenuItem";
    case Kind::PageControl: return "PageControl";
    case Kind::TabSheet: return "TabSheet";
    case Kind::Panel: return "Panel";
    case Kind::GroupBox: return "GroupBox";
    case Kind::Label: return "Label";
    case Kind::Edit: return "Edit";
    case Kind::UpDown: return "UpDown";
    case Kind::CheckBox: return "CheckBox";
    case Kind::RadioButton: return "RadioButton";
    case Kind::RadioGroup: return "RadioGroup";
    case Kind::Button: return "Button";
    case Kind::BitBtn: return "BitBtn";
    case Kind::SpeedButton: return "SpeedButton";
    case Kind::DateTimePicker: return "DateTimePicker";
    case Kind::ComboBox: return "ComboBox";
    case Kind::StatusBar: return "StatusBar";
    case Kind::Chart: return "Chart";
    case Kind::Memo: return "Memo";
    case Kind::RichEdit: return "RichEdit";
    case Kind::TreeView: return "TreeView";
    case Kind::Image: return "Image";
    case Kind::Timer: return "Timer";
    case Kind::Dialog: return "Dialog";
    }
    return "?";
}

bool Control::translatable() const {
    switch (kind) {
    case Kind::MenuItem: case Kind::Label: case Kind::Panel: case Kind::SpeedButton:
    case Kind::Button: case Kind::CheckBox: case Kind::RadioButton: case Kind::TabSheet:
    case Kind::RadioGroup: case Kind::Edit: case Kind::BitBtn: case Kind::Form:
    case Kind::GroupBox:
        return true;
    default:
        return false;
    }
}

Control& Form::add(Kind kind, const std::string& name, const std::string& parent, Rect geom) {
    if (m_index.count(name)) throw std::logic_error("duplicate control " + m_name + "." + name);
    Control c;
    c.kind = kind;
    c.name = name;
    c.window = m_name;
    c.parent = parent;
    c.geom = geom;
    if (kind == Kind::Label || kind == Kind::CheckBox || kind == Kind::RadioButton)
        c.fontColour = Colour::WindowText;
    m_controls.push_back(std::move(c));
    m_index[name] = m_controls.size() - 1;
    return m_controls.back();
}

Control* Form::find(const std::string& name) {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

const Control* Form::find(const std::string& name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

Control& Form::operator[](const std::string& name) {
    if (auto* c = find(name)) return *c;
    throw std::out_of_range("no control " + m_name + "." + name);
}

const Control& Form::operator[](const std::string& name) const {
    if (auto* c = find(name)) return *c;
    throw std::out_of_range("no control " + m_name + "." + name);
}

}  // namespace quintaro
