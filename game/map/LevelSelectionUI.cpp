/*
 * Carries out a click on one of the map's buttons: it switches the sound, opens the settings panel
 * or opens a web page, then makes the button dip. A link is read from the links file at each click
 * and must pass a check before it reaches the system's opener. Problems with it are logged through
 * a set kept in the map's session, so repeated clicks don't repeat a message. The dip relies on
 * the resting position that Start stores.
 */
#include "game/map/LevelSelectionUI.h"

#include "game/audio/AudioManager.h"
#include "game/map/MapSession.h"
#include "game/settings/SettingsPanel.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

#include <map>

namespace Plenara {

using Platform::Task;

// The match is exact and case-sensitive; on an unknown name out keeps its old value.
bool EnumFromName(std::string_view name, UIAction& out) {
    static const std::map<std::string_view, UIAction> names = {{"Audio", UIAction::Audio},
                                                               {"Facebook", UIAction::Facebook},
                                                               {"Twitter", UIAction::Twitter},
                                                               {"Settings", UIAction::Settings}};
    const auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

namespace {

// Every action but Facebook yields "twitter", so only link actions belong here; OnClick handles
// Audio and Settings before it comes to links.
const char* LinkKey(UIAction action) { return action == UIAction::Facebook ? "facebook" : "twitter"; }

constexpr std::size_t MAX_ADDRESS = 2048;

// Why the address is not opened; "" when it is a plain web page. The address
// comes from a file a player can edit, and the system's opener would just as
// well run a local file or another scheme. Only printable ASCII passes, as
// in any address written by the rules for addresses (anything else is
// percent-encoded, and opens that way): a look-alike letter in the host (a
// Cyrillic a) or a direction mark (U+202E) shows one address and opens
// another.
std::string WhyNotOpened(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8 || url.size() > MAX_ADDRESS)
        return "is not an https:// address";
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast and be
        // reported as a control character.
        const auto c = static_cast<unsigned char>(url[i]);
        if (c >= 0x80) return "holds a byte that is not ASCII at " + std::to_string(i) + " (write it percent-encoded)";
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\\')
            return "holds a space, a quote or a control character at " + std::to_string(i);
    }
    return {};
}

void ReportOnce(Platform::Engine& engine, const std::string& message) {
    // The whole message is the key: insert reports true only the first time, while a different
    // fault in the same entry is logged anew.
    if (MapSession::Of(engine).reportedLinkProblems.insert(message).second) engine.log().Error(message);
}

}  // namespace

void LevelSelectionUI::DescribeFields(Platform::FieldList<LevelSelectionUI>& f) {
    f.Add("action", &LevelSelectionUI::action);
    f.Add("audioOn", &LevelSelectionUI::audioOn);
    f.Add("audioOff", &LevelSelectionUI::audioOff);
}

void LevelSelectionUI::Start() {
    startPosition = transform().position();
    if (action == UIAction::Audio && AudioManager::Instance(engine()).IsMuted()) ShowPicture(audioOff);
}

void LevelSelectionUI::OnClick() {
    if (action == UIAction::Audio) {
        AudioManager& audio = AudioManager::Instance(engine());
        // The listener's volume at this moment decides, not the picture: above 0.5 mutes, 0.5 or
        // less unmutes.
        if (engine().audio().listenerVolume() > 0.5f) {
            ShowPicture(audioOff);
            audio.Mute();
        } else {
            ShowPicture(audioOn);
            audio.UnMute();
        }
    } else if (action == UIAction::Settings) {
        SettingsPanel::In(engine()).Open();
    } else {
        OpenLink();
    }
    // A second click within CLICK_TIME restarts the dip. Both positions are set from
    // startPosition, so quick clicks can't push the button lower and lower.
    if (clickEffect) StopCoroutine(clickEffect);
    clickEffect = StartCoroutine(ClickEffect());
}

Task LevelSelectionUI::ClickEffect() {
    transform().SetPosition(startPosition + Platform::Math::Down * CLICK_DIP);
    co_await Platform::Seconds{CLICK_TIME};
    transform().SetPosition(startPosition);
}

void LevelSelectionUI::ShowPicture(Platform::SpriteShape shape) {
    if (auto* sprite = GetComponent<Platform::SpriteRenderer>()) sprite->shape = shape;
}

void LevelSelectionUI::OpenLink() {
    const std::string url = LinkFor(engine(), action);
    if (!url.empty()) engine().application().OpenURL(url);
}

std::string LevelSelectionUI::LinkFor(Platform::Engine& engine, UIAction action) {
    const std::filesystem::path file = engine.contentDir() / LINKS_FILE;
    nlohmann::json links;
    if (const Platform::Fault fault = Platform::SceneFile::Load(file, links)) {
        ReportOnce(engine, fault.Text());
        return {};
    }
    const char* key = LinkKey(action);
    const auto entry = links.is_object() ? links.find(key) : links.end();
    // A missing entry and one that isn't a string both become "", which WhyNotOpened refuses; get
    // on a number would throw.
    const std::string url = entry != links.end() && entry->is_string() ? entry->get<std::string>() : "";
    if (const std::string why = WhyNotOpened(url); !why.empty()) {
        ReportOnce(engine, file.string() + ": '" + key + "' " + why + "; not opened");
        return {};
    }
    return url;
}

void LevelSelectionUI::ReportState(nlohmann::json& out) const {
    if (const auto* sprite = GetComponent<Platform::SpriteRenderer>()) out["picture"] = static_cast<int>(sprite->shape);
}

}  // namespace Plenara
