/*
 * Builds the settings panel out of UI elements in code and keeps it in step with `menu_`, which
 * holds the rows' values, focus and visibility. Awake makes the menu and the whole hierarchy once;
 * Open and Close afterwards switch the canvas on and off. Keys and pointers do not touch the
 * widgets: they change the menu, and Show copies its state into the widgets when the panel opens
 * and on each Update that leaves it open. `rows_` runs parallel to SettingsRows(), so one index
 * names the same row in both and in the menu.
 */
#include "game/settings/SettingsPanel.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Plenara {

using Platform::Button;
using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::KeyCode;
using Platform::Text;
using Platform::Transform;
using Platform::Vector2;

namespace {

// Above the map's own lettering.
constexpr int SORTING_ORDER = 30;
constexpr Color DIM{0.03f, 0.02f, 0.08f, 0.62f};
constexpr Color PLATE{0.16f, 0.18f, 0.28f, 0.97f};
constexpr Color INK{0.97f, 0.97f, 0.99f, 1.0f};
constexpr Color FAINT{0.97f, 0.97f, 0.99f, 0.28f};
constexpr Color ACCENT{0.74f, 0.68f, 1.0f, 1.0f};
constexpr Color FOCUS{1.0f, 1.0f, 1.0f, 0.10f};
constexpr Color CLEAR{0.0f};
constexpr float LABEL_SIZE = 15.0f;
constexpr float SWITCH_WIDTH = 52.0f;
constexpr float SWITCH_HEIGHT = 30.0f;
constexpr float CLOSE_SIZE = 48.0f;

struct Rect {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    Vector2 size;
};

Rect Centered(Vector2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size}; }
// Stretched anchors make the size relative to the parent, so the inset is the total taken off:
// {16, 6} leaves 8 free at each side and 3 above and below.
Rect Filling(Vector2 inset = Vector2{0.0f}) { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, -inset}; }
// Placed by its own point `at` (0 left or bottom ... 1 right or top) at the same point of its parent.
Rect At(Vector2 at, Vector2 position, Vector2 size) { return {at, at, at, position, size}; }

template <typename T>
T* Element(Platform::Engine& engine, Transform& parent, const std::string& name, const Rect& r) {
    GameObject* object = engine.CreateObject(name, &parent);
    T* element = object->AddComponent<T>();
    element->anchorMin = r.anchorMin;
    element->anchorMax = r.anchorMax;
    element->pivot = r.pivot;
    element->anchoredPosition = r.position;
    element->sizeDelta = r.size;
    return element;
}

Image* Plate(Platform::Engine& engine, Transform& parent, const std::string& name, const Rect& r, Color color,
             float cornerRadius) {
    Image* image = Element<Image>(engine, parent, name, r);
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Text* Label(Platform::Engine& engine, Transform& parent, const std::string& name, const Rect& r,
            const std::string& text, float size, Platform::TextAlignment alignment) {
    Text* label = Element<Text>(engine, parent, name, r);
    label->text = text;
    label->fontSize = size;
    label->color = INK;
    label->alignment = alignment;
    return label;
}

// Rounds rather than cuts off: 0.666 gives "67%", not "66%".
std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%"; }

}  // namespace

SettingsPanel& SettingsPanel::In(Platform::Engine& engine) {
    if (SettingsPanel* panel = engine.FindObjectOfType<SettingsPanel>(true)) return *panel;
    return *engine.CreateObject("SettingsPanel")->AddComponent<SettingsPanel>();
}

void SettingsPanel::Awake() {
    menu_.emplace(Settings(engine()));
    Build();
    canvas_->SetActive(false);
}

void SettingsPanel::Build() {
    Platform::Engine& e = engine();
    canvas_ = e.CreateObject("Canvas", &transform());
    auto* canvas = canvas_->AddComponent<Platform::Canvas>();
    canvas->scaleMode = Platform::CanvasScaleMode::ConstantPointSize;
    canvas->sortingOrder = SORTING_ORDER;
    // The whole screen: a tap beside the box closes the panel, and nothing
    // under it reaches the map.
    Image* dim = Plate(e, canvas_->transform(), "Backdrop", Filling(), DIM, 0.0f);
    dim->gameObject().AddComponent<Button>()->clicked.Add([this] { Close(); });
    // The backdrop covers the full canvas, but the box is centred inside the safe area, clear of
    // notches and rounded corners.
    auto* safe = Element<Platform::UIElement>(e, canvas_->transform(), "SafeArea", Filling());
    safe->fitSafeArea = true;
    // Height with all rows showing; Show recomputes it from the rows actually shown, and both must
    // use the same 16 points of bottom margin.
    const float height = TITLE_HEIGHT + ROW_HEIGHT * static_cast<float>(SettingsRows().size()) + 16.0f;
    Image* box = Plate(e, safe->transform(), "Box", Centered({WIDTH, height}), PLATE, 18.0f);
    // Taps on the box between its controls go nowhere.
    box->gameObject().AddComponent<Button>();
    Label(e, box->transform(), "Title", At({0.0f, 1.0f}, {24.0f, -20.0f}, {200.0f, 28.0f}), "Settings", 20.0f,
          Platform::TextAlignment::Left);
    Image* close = Plate(e, box->transform(), "Close", At({1.0f, 1.0f}, {-8.0f, -8.0f}, {CLOSE_SIZE, CLOSE_SIZE}),
                         CLEAR, CLOSE_SIZE * 0.5f);
    close_ = close->gameObject().AddComponent<Button>();
    close_->clicked.Add([this] { Close(); });
    Image* cross = Plate(e, close->transform(), "Icon", Centered({22.0f, 22.0f}), INK, 0.0f);
    cross->sprite = "Close";
    // Sized before any row is built: BuildRow holds a reference into `rows_`, which growing the
    // vector could invalidate.
    rows_.resize(SettingsRows().size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        BuildRow(box->transform(), i, TITLE_HEIGHT + ROW_HEIGHT * static_cast<float>(i));
}

void SettingsPanel::BuildRow(Transform& box, std::size_t index, float top) {
    Platform::Engine& e = engine();
    const SettingsRow& row = SettingsRows()[index];
    RowParts& parts = rows_[index];
    // The rows shown stack from the top; Show moves them when one is hidden.
    Image* area = Plate(e, box, row.name, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {0.0f, ROW_HEIGHT}},
                        CLEAR, 0.0f);
    parts.row = &area->gameObject();
    parts.focus = Plate(e, area->transform(), "Focus", Filling({16.0f, 6.0f}), FOCUS, 12.0f);
    Label(e, area->transform(), "Label", At({0.0f, 0.5f}, {24.0f, 0.0f}, {190.0f, 30.0f}), row.label, LABEL_SIZE,
          Platform::TextAlignment::Left);
    if (row.kind == SettingsRowKind::Slider) {
        BuildSlider(parts, area->transform(), std::string(row.name) + "Slider");
    } else {
        BuildSwitch(parts, area->transform(), index);
    }
    if (row.kind == SettingsRowKind::Slider) {
        // A press sets the value at once and a click sets it again; FollowFingers covers the drag
        // between. A tap too short for Update to see as held thus still counts.
        parts.control->pointerDown.Add([this, index] { SetFromPointer(index); });
        parts.control->clicked.Add([this, index] { SetFromPointer(index); });
    }
}

void SettingsPanel::BuildSlider(RowParts& parts, Transform& row, const std::string& name) {
    Platform::Engine& e = engine();
    Image* control = Plate(e, row, name, At({1.0f, 0.5f}, {-16.0f, 0.0f}, {SLIDER_WIDTH, 48.0f}), CLEAR, 0.0f);
    parts.control = control->gameObject().AddComponent<Button>();
    // Narrower than the control by one knob, half at each end, so its ends lie where the knob's
    // centre stops. SetFromPointer relies on this to turn a position on the track into a value.
    parts.track = Plate(e, control->transform(), "Track",
                        {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-KNOB, 6.0f}}, FAINT, 3.0f);
    parts.fill =
        Plate(e, control->transform(), "Fill", At({0.0f, 0.5f}, {KNOB * 0.5f, 0.0f}, {0.0f, 6.0f}), ACCENT, 3.0f);
    parts.knob = Plate(e, control->transform(), "Knob", At({0.0f, 0.5f}, {0.0f, 0.0f}, {KNOB, KNOB}), INK, KNOB * 0.5f);
    // At() put the pivot on the left edge; centred, anchoredPosition.x is the knob's middle, as
    // Show assumes.
    parts.knob->pivot = {0.5f, 0.5f};
    parts.value = Label(e, row, "Value", At({1.0f, 0.5f}, {-16.0f - SLIDER_WIDTH - 8.0f, 0.0f}, {52.0f, 30.0f}), "",
                        13.0f, Platform::TextAlignment::Right);
}

void SettingsPanel::BuildSwitch(RowParts& parts, Transform& row, std::size_t index) {
    Platform::Engine& e = engine();
    // The whole row flips the switch: an easy target for a thumb.
    parts.control = row.gameObject().AddComponent<Button>();
    parts.control->clicked.Add([this, index] { menu_->SetValue(index, menu_->Value(index) >= 0.5f ? 0.0f : 1.0f); });
    parts.track = Plate(e, row, "Switch", At({1.0f, 0.5f}, {-24.0f, 0.0f}, {SWITCH_WIDTH, SWITCH_HEIGHT}), FAINT,
                        SWITCH_HEIGHT * 0.5f);
    parts.knob = Plate(e, parts.track->transform(), "Knob", At({0.0f, 0.5f}, {0.0f, 0.0f}, {24.0f, 24.0f}), INK, 12.0f);
    parts.knob->pivot = {0.5f, 0.5f};
}

Platform::ScreenRect SettingsPanel::Track(std::size_t row) const {
    if (row >= rows_.size() || !rows_[row].track) return {};
    return rows_[row].track->GetScreenRect();
}

// A hidden row gives null, so callers must check the result even for a valid index.
Platform::Button* SettingsPanel::Control(std::size_t row) const {
    if (row >= rows_.size() || !rows_[row].row->activeSelf()) return nullptr;
    return rows_[row].control;
}

void SettingsPanel::Open() {
    if (IsOpen()) return;
    canvas_->SetActive(true);
    // Noted so that HandleKeys can skip this frame; Show then fills the widgets at once rather
    // than at the next Update.
    openedInFrame_ = engine().time().frameCount();
    Show();
}

void SettingsPanel::Close() {
    if (!IsOpen()) return;
    canvas_->SetActive(false);
    closedInFrame_ = engine().time().frameCount();
}

bool SettingsPanel::IsOpen() const { return canvas_ && canvas_->activeSelf(); }

// Stays true for the rest of the frame in which the panel closed, so the key or tap that closed it
// is not taken again by code that asks here first.
bool SettingsPanel::TakesInput() const { return IsOpen() || closedInFrame_ == engine().time().frameCount(); }

void SettingsPanel::Update() {
    if (!IsOpen()) return;
    HandleKeys();
    // HandleKeys may just have closed the panel, and then nothing more is read or drawn for it.
    if (!IsOpen()) return;
    FollowFingers();
    Show();
}

void SettingsPanel::HandleKeys() {
    const Platform::Input& input = engine().input();
    // The key that opened the panel does not also act in it.
    if (openedInFrame_ == engine().time().frameCount()) return;
    // One chain, so at most one action a frame, with the back key ahead of the rest.
    if (input.backKeyDown()) {
        Close();
    } else if (input.GetKeyDown(KeyCode::UpArrow) || input.GetKeyDown(KeyCode::W)) {
        menu_->MoveFocus(-1);
    } else if (input.GetKeyDown(KeyCode::DownArrow) || input.GetKeyDown(KeyCode::S)) {
        menu_->MoveFocus(1);
    } else if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::A)) {
        menu_->Step(-1);
    } else if (input.GetKeyDown(KeyCode::RightArrow) || input.GetKeyDown(KeyCode::D)) {
        menu_->Step(1);
    } else if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space)) {
        menu_->Activate();
    }
}

void SettingsPanel::FollowFingers() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (SettingsRows()[i].kind == SettingsRowKind::Slider && rows_[i].control->isPressed()) SetFromPointer(i);
    }
}

void SettingsPanel::SetFromPointer(std::size_t index) {
    const RowParts& parts = rows_[index];
    const Platform::ScreenRect rect = Track(index);
    const float width = rect.size().x;
    if (width <= 0.0f) return;
    // With the track at x 100 and 200 wide, a pointer at 150 gives 0.25 and one at 90 gives -0.05.
    // A finger can slide past the ends, and such values are handed to the menu as they are.
    menu_->SetValue(index, (parts.control->pointerPosition().x - rect.min.x) / width);
}

void SettingsPanel::Show() {
    const std::vector<std::size_t> shown = menu_->ShownRows();
    // `top` advances only for shown rows, so the row after a hidden one moves up into its place.
    // It is measured downwards while the anchored y points up, hence the minus sign below.
    float top = TITLE_HEIGHT;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowParts& parts = rows_[i];
        const bool visible = std::find(shown.begin(), shown.end(), i) != shown.end();
        parts.row->SetActive(visible);
        if (!visible) continue;
        if (auto* area = parts.row->GetComponent<Image>()) area->anchoredPosition.y = -top;
        top += ROW_HEIGHT;
        parts.focus->gameObject().SetActive(menu_->HasFocus() && menu_->focus() == i);
        const float v = menu_->Value(i);
        if (SettingsRows()[i].kind == SettingsRowKind::Slider) {
            // The knob's centre runs from KNOB / 2 at value 0 to SLIDER_WIDTH - KNOB / 2 at value
            // 1. The fill starts at KNOB / 2 as well, so it ends under the knob's centre.
            const float travel = SLIDER_WIDTH - KNOB;
            parts.fill->sizeDelta.x = v * travel;
            parts.knob->anchoredPosition.x = KNOB * 0.5f + v * travel;
            parts.value->text = Percent(v);
        } else {
            parts.track->color = v >= 0.5f ? ACCENT : FAINT;
            // Centres at 52 - 15 = 37 and 15: the 24-point knob keeps 3 points from the switch's
            // edge on either side.
            parts.knob->anchoredPosition.x = v >= 0.5f ? SWITCH_WIDTH - 15.0f : 15.0f;
        }
    }
    // Looked up by the names Build gives; renaming either there would leave the box at its full
    // height without an error.
    if (auto* box = canvas_->transform().Find("SafeArea/Box")) {
        if (auto* image = box->gameObject().GetComponent<Image>()) image->sizeDelta.y = top + 16.0f;
    }
}

void SettingsPanel::ReportState(nlohmann::json& out) const {
    out["open"] = IsOpen();
    // `menu_` is empty until Awake, and until then "open" is all there is to report.
    if (!menu_) return;
    for (std::size_t i : menu_->ShownRows()) out["rows"][SettingsRows()[i].name] = menu_->Value(i);
    if (menu_->HasFocus()) out["focus"] = SettingsRows()[menu_->focus()].name;
}

}  // namespace Plenara
