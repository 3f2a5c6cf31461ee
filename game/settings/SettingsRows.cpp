/*
 * Binds each settings row to plain functions that read and write one setting as a float, and lets
 * the menu work on rows by their index in that table. Key steps and flips read the focused row
 * through Value and write through SetValue, which bounds the number before the row's setter gets
 * it.
 */
#include "game/settings/SettingsRows.h"

#include <algorithm>
#include <cmath>

namespace Plenara {

namespace {

bool Always(const Settings&) { return true; }

float On(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

const std::vector<SettingsRow>& SettingsRows() {
    // Built once, on the first call, so references to rows stay valid. The lambdas capture nothing
    // because a row holds bare function pointers.
    static const std::vector<SettingsRow> ROWS = {
        {"Music", "Music", SettingsRowKind::Slider, Always, [](const Settings& s) { return s.MusicVolume(); },
         [](Settings& s, float v) { s.SetMusicVolume(v); }},
        {"Effects", "Effects", SettingsRowKind::Slider, Always, [](const Settings& s) { return s.EffectsVolume(); },
         [](Settings& s, float v) { s.SetEffectsVolume(v); }},
        {"Vibration", "Vibration", SettingsRowKind::Switch, [](const Settings& s) { return s.VibrationAvailable(); },
         [](const Settings& s) { return On(s.VibrationChosen()); },
         [](Settings& s, float v) { s.SetVibration(v >= 0.5f); }},
        {"ReducedMotion", "Reduced motion", SettingsRowKind::Switch, Always,
         [](const Settings& s) { return On(s.ReducedMotion()); },
         [](Settings& s, float v) { s.SetReducedMotion(v >= 0.5f); }},
    };
    return ROWS;
}

std::string SettingsGlyphs() {
    // The title and a slider's percentage besides the labels.
    std::string glyphs = "Settings%0123456789";
    for (const SettingsRow& row : SettingsRows()) glyphs += row.label;
    return glyphs;
}

std::vector<std::size_t> SettingsMenu::ShownRows() const {
    std::vector<std::size_t> shown;
    const std::vector<SettingsRow>& rows = SettingsRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].shown(settings_)) shown.push_back(i);
    }
    return shown;
}

void SettingsMenu::MoveFocus(int direction) {
    const std::vector<std::size_t> shown = ShownRows();
    if (shown.empty()) return;
    const auto at = std::find(shown.begin(), shown.end(), focus_);
    // A focused row that is no longer shown also sends the focus back to the first one.
    if (!hasFocus_ || at == shown.end()) {
        hasFocus_ = true;
        focus_ = shown.front();
        return;
    }
    // Signed, so that moving up from index 0 gives -1 for the clamp to catch instead of wrapping
    // round.
    const auto index = static_cast<std::ptrdiff_t>(at - shown.begin()) + (direction < 0 ? -1 : 1);
    focus_ = shown[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, std::ssize(shown) - 1))];
}

void SettingsMenu::Step(int direction) {
    if (!hasFocus_) return;
    const SettingsRow& row = SettingsRows()[focus_];
    if (row.kind == SettingsRowKind::Switch) {
        SetValue(focus_, direction < 0 ? 0.0f : 1.0f);
        return;
    }
    // Whole steps from wherever the slider was dragged to.
    const float steps = std::round(Value(focus_) / SLIDER_STEP) + (direction < 0 ? -1.0f : 1.0f);
    SetValue(focus_, steps * SLIDER_STEP);
}

void SettingsMenu::Activate() {
    if (!hasFocus_ || SettingsRows()[focus_].kind != SettingsRowKind::Switch) return;
    SetValue(focus_, Value(focus_) >= 0.5f ? 0.0f : 1.0f);
}

float SettingsMenu::Value(std::size_t row) const { return SettingsRows()[row].get(settings_); }

// The row index is not checked and must be below the table's size.
void SettingsMenu::SetValue(std::size_t row, float value) {
    // NaN is caught first, since clamp would let it through.
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    SettingsRows()[row].set(settings_, v);
}

}  // namespace Plenara
