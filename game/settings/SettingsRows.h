#pragma once
// The settings panel's rows, in order. Each row is a slider (a value from 0
// to 1) or a switch (0 or 1) over one setting, with its label and whether the
// device shows it. A new setting is one more entry in the table; the panel
// lays out and drives whatever the table holds.
//
// SettingsMenu is what the keys do over the rows, apart from any drawing:
// a focus that moves over the rows shown, and steps of the focused row.

#include "game/settings/Settings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Plenara {

enum class SettingsRowKind { Slider, Switch };

struct SettingsRow {
    const char* name;   // the row's object and its name in reports
    const char* label;  // what the player reads
    SettingsRowKind kind;
    bool (*shown)(const Settings&);
    float (*get)(const Settings&);
    void (*set)(Settings&, float);
};

const std::vector<SettingsRow>& SettingsRows();
// Every character the panel writes, for the font.
std::string SettingsGlyphs();

class SettingsMenu {
public:
    // A slider moves by this much a key press.
    static constexpr float SLIDER_STEP = 0.1f;

    explicit SettingsMenu(Settings settings) : settings_(settings) {}

    // The rows the device shows, as indexes into SettingsRows().
    std::vector<std::size_t> ShownRows() const;
    // The focused row (an index into SettingsRows()), or none before a key moved it there.
    bool HasFocus() const { return hasFocus_; }
    std::size_t focus() const { return focus_; }
    // Up (-1) or down (+1) over the rows shown, stopping at either end; the
    // first move puts the focus on the first row.
    void MoveFocus(int direction);
    // Left (-1) or right (+1): a slider a step down or up, a switch off or on.
    void Step(int direction);
    // Return or Space: a switch flips; a slider does nothing.
    void Activate();

    float Value(std::size_t row) const;
    // Clamped to 0 ... 1; a switch takes anything from a half up as on.
    void SetValue(std::size_t row, float value);

    Settings& settings() { return settings_; }

private:
    Settings settings_;
    std::size_t focus_ = 0;
    bool hasFocus_ = false;
};

}  // namespace Plenara
