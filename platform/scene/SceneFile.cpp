/*
 * Turns JSON text into live engine objects in two stages, text to document and document to
 * objects. Text is checked for depth before it is parsed, and a failed parse is run again only to
 * find the place and the reason. One Builder then walks the document depth first: it creates an
 * object, sets its own fields, attaches its components and goes on to its children. Work that
 * fields put off, such as references, runs once the whole document exists. The first error ends
 * the walk, and what was made by then is destroyed.
 */
#include "platform/scene/SceneFile.h"

#include "platform/core/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/services/AtomicFile.h"

#include <functional>
#include <limits>
#include <set>

namespace Platform {

namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first goes past the limit, or npos. Checked on the text before
// parsing so that no recursive walk of the parsed document (building,
// copying, printing) can run out of stack.
std::size_t TooDeepAt(const std::string& text, int limit) {
    // Only brackets outside strings count. With a limit of 100 the 100th open bracket passes and
    // the 101st returns its own offset.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so the escaped quote in "a\"[" does not end
            // the string and the bracket behind it is not counted as nesting.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// Finds where the parser gave up (a syntax error, or a number too large for
// a double such as 1e400) and what it said, without building anything.
class FaultLocator : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t byte = 0;
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // The position counts the characters read, the faulty one included, so it lies one past that
    // character's offset; Parse takes the one off again. Returning false ends the pass, while the
    // other callbacks return true to keep it going.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        byte = position;
        message = e.what();
        return false;
    }
};

// Good for one document: ctx_, deferredPaths_ and made_ fill up during the walk and are not reset.
// The building methods return "" for success, and callers hand any other result straight up, so
// the path is put in once, where the fault was found.
class Builder {
public:
    Builder(Engine& engine, std::string source) : engine_(engine), source_(std::move(source)) {}

    std::string BuildAll(const nlohmann::json& document, Transform* parent, std::vector<GameObject*>& roots) {
        if (!document.is_object()) return Fail("", "a scene document is a JSON object with \"objects\"");
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "objects" && it.key() != "name" && it.key() != "comment") {
                return Fail("/" + it.key(), "unknown key");
            }
        }
        if (!document.contains("objects")) return Fail("", "missing \"objects\"");
        const auto& objects = document["objects"];
        if (!objects.is_array()) return Fail("/objects", "expected an array, got " + JsonTypeName(objects));
        // Must be set before the first field is read, since each read is given ctx_. The lambda
        // holds this Builder's address, so the Builder may not be moved or copied while ctx_ is in
        // use.
        ctx_.findObject = [this](const std::string& path) { return FindByPath(path); };
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject* made = nullptr;
            std::string err = BuildObject(objects[i], "/objects/" + std::to_string(i), parent, made);
            // Recorded before the error is looked at: a root with a faulty child exists already
            // and must be in made_ for Build to destroy it. The pointer is null when the fault
            // came before creation.
            if (made) made_.push_back(made);
            if (!err.empty()) return err;
            roots.push_back(made);
        }
        // Waits until the last object is made, so an early object can refer to one further down.
        // Entry i of deferredPaths_ belongs to entry i here, which gives a late failure the path
        // of the field that queued it.
        for (std::size_t i = 0; i < ctx_.deferred.size(); ++i) {
            std::string err = ctx_.deferred[i]();
            if (!err.empty()) return Fail(deferredPaths_[i], err);
        }
        return {};
    }

    const std::vector<GameObject*>& made() const { return made_; }

private:
    // With source "a.json" and path "/objects/0/tag" the message starts "a.json: /objects/0/tag:
    // ". An empty path means the document itself and shows as "/".
    std::string Fail(const std::string& path, const std::string& what) const {
        return source_ + ": " + (path.empty() ? "/" : path) + ": " + what;
    }

    std::string ReadLayer(const nlohmann::json& j, const std::string& path, int& layer) const {
        // The parser stores 5 as unsigned and -1 as signed, hence the two comparisons. 4294967296
        // is refused here, where narrowing to a 32-bit int would make it 0. A number written 3.0
        // is floating point and ends in the type error below.
        if (j.is_number_integer()) {
            // Compared before narrowing, so no huge or negative number wraps into range.
            const bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= 31
                                                        : j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= 31;
            if (!inRange) return Fail(path, "layer must be 0..31");
            layer = j.get<int>();
            return {};
        }
        if (j.is_string()) {
            layer = LayerMask::NameToLayer(j.get<std::string>());
            if (layer < 0) return Fail(path, "unknown layer name '" + j.get<std::string>() + "'");
            return {};
        }
        return Fail(path, "expected a layer number or name, got " + JsonTypeName(j));
    }

    std::string BuildObject(const nlohmann::json& j, const std::string& path, Transform* parent, GameObject*& out) {
        static const std::set<std::string> KNOWN = {"name",     "tag",      "layer",   "active",
                                                    "position", "rotation", "scale",   "components",
                                                    "children", "template", "comment", "keepAcrossLoads"};
        if (!j.is_object()) return Fail(path, "expected an object, got " + JsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!KNOWN.count(it.key())) return Fail(path + "/" + it.key(), "unknown key");
        }
        // Counts everything the engine holds, not just this document, so objects already there use
        // up part of the allowance. Asked again for each object, as the walk itself raises the
        // count.
        if (engine_.objects().size() >= SceneFile::MAX_OBJECTS) {
            return Fail(path, "more than " + std::to_string(SceneFile::MAX_OBJECTS) + " objects");
        }
        GameObject* object = nullptr;
        if (j.contains("template")) {
            if (!j["template"].is_string()) return Fail(path + "/template", "expected a template name");
            if (j.contains("components") || j.contains("children")) {
                return Fail(path, "a template instance takes no components or children of its own");
            }
            // Remembered so that only an error added by this call is quoted. If the list has not
            // grown, its last entry belongs to something earlier and is left out.
            const std::size_t errorsBefore = engine_.contentErrors().size();
            object = engine_.Instantiate(j["template"].get<std::string>(), parent, false);
            if (!object) {
                // The library has said why; carry its reason into this document's error.
                const auto& errors = engine_.contentErrors();
                const std::string reason = errors.size() > errorsBefore ? ": " + errors.back() : "";
                return Fail(path + "/template",
                            "could not create template '" + j["template"].get<std::string>() + "'" + reason);
            }
        } else {
            std::string name = "GameObject";
            if (j.contains("name")) {
                if (!j["name"].is_string())
                    return Fail(path + "/name", "expected a string, got " + JsonTypeName(j["name"]));
                name = j["name"].get<std::string>();
            }
            object = engine_.CreateObject(name, parent);
        }
        // Handed out before anything else can fail, so the caller knows of the object even when
        // its fields, components or children turn out faulty.
        out = object;
        std::string err = ApplyObjectFields(j, path, *object);
        if (!err.empty()) return err;
        if (j.contains("components")) {
            err = BuildComponents(j["components"], path + "/components", *object);
            if (!err.empty()) return err;
        }
        if (j.contains("children")) {
            const auto& children = j["children"];
            if (!children.is_array())
                return Fail(path + "/children", "expected an array, got " + JsonTypeName(children));
            for (std::size_t i = 0; i < children.size(); ++i) {
                GameObject* child = nullptr;
                // The child is not added to made_, which holds only the document's roots; it is
                // reached through its parent. Paths grow with each level, as in
                // /objects/0/children/2.
                err = BuildObject(children[i], path + "/children/" + std::to_string(i), &object->transform(), child);
                if (!err.empty()) return err;
            }
        }
        // Activation last, so an inactive object's subtree is complete when it turns off.
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return Fail(path + "/active", "expected true or false");
            object->SetActive(j["active"].get<bool>());
        }
        return {};
    }

    // Sets only what the JSON gives, so a template instance keeps its own values for the keys left
    // out. Position, rotation and scale are relative to the parent.
    std::string ApplyObjectFields(const nlohmann::json& j, const std::string& path, GameObject& object) {
        FieldContext unused;
        // A plain object got its name when it was created; only a template instance still has to
        // be renamed.
        if (j.contains("name") && j.contains("template")) {
            if (!j["name"].is_string()) return Fail(path + "/name", "expected a string");
            object.name = j["name"].get<std::string>();
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(path + "/tag", "expected a string");
            object.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            int layer = 0;
            std::string err = ReadLayer(j["layer"], path + "/layer", layer);
            if (!err.empty()) return err;
            object.SetLayer(layer);
        }
        Transform& t = object.transform();
        if (j.contains("position")) {
            Vector3 p;
            std::string err = FieldCodec<Vector3>::Read(j["position"], p, unused);
            if (!err.empty()) return Fail(path + "/position", err);
            t.SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            Quaternion q;
            std::string err = FieldCodec<Quaternion>::Read(j["rotation"], q, unused);
            if (!err.empty()) return Fail(path + "/rotation", err);
            t.SetLocalRotation(q);
        }
        if (j.contains("scale")) {
            Vector3 s;
            std::string err = FieldCodec<Vector3>::Read(j["scale"], s, unused);
            if (!err.empty()) return Fail(path + "/scale", err);
            t.SetLocalScale(s);
        }
        if (j.contains("keepAcrossLoads")) {
            if (!j["keepAcrossLoads"].is_boolean()) return Fail(path + "/keepAcrossLoads", "expected true or false");
            if (j["keepAcrossLoads"].get<bool>()) engine_.DontDestroyOnLoad(object);
        }
        return {};
    }

    // Each component is attached, filled and then enabled or disabled before the next entry is
    // looked at. A fault in entry 2 therefore leaves entries 0 and 1 attached, to go with their
    // object.
    std::string BuildComponents(const nlohmann::json& list, const std::string& path, GameObject& object) {
        if (!list.is_array()) return Fail(path, "expected an array, got " + JsonTypeName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const auto& entry = list[i];
            if (!entry.is_object()) return Fail(at, "expected an object, got " + JsonTypeName(entry));
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled" && it.key() != "comment") {
                    return Fail(at + "/" + it.key(), "unknown key");
                }
            }
            if (!entry.contains("type") || !entry["type"].is_string())
                return Fail(at + "/type", "missing component type name");
            const std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = engine_.registry().Find(typeName);
            if (!type || !type->create) return Fail(at + "/type", "unknown component type '" + typeName + "'");
            // Attached before its fields are read: a component whose fields are
            // at fault then goes with its object, through the engine, like any
            // other; a component never attached has no object or engine to
            // reach in its destructor.
            Component* component = object.AttachComponent(type->create());
            if (entry.contains("fields")) {
                std::string err = ReadFields(*type, entry["fields"], at + "/fields", *component);
                if (!err.empty()) return err;
            }
            if (entry.contains("enabled")) {
                if (!entry["enabled"].is_boolean()) return Fail(at + "/enabled", "expected true or false");
                component->SetEnabled(entry["enabled"].get<bool>());
            }
        }
        return {};
    }

    std::string ReadFields(const ComponentType& type, const nlohmann::json& fields, const std::string& path,
                           Component& component) {
        if (!fields.is_object()) return Fail(path, "expected an object, got " + JsonTypeName(fields));
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* field = type.FindField(it.key());
            const std::string at = path + "/" + it.key();
            if (!field) return Fail(at, "'" + type.name + "' has no field '" + it.key() + "'");
            // Marks the end of the queue before the read, so the loop below can tell what this
            // field added. If the queue grows from 2 to 4, the path is pushed twice and both lists
            // stay equally long, as BuildAll needs.
            const std::size_t before = ctx_.deferred.size();
            std::string err = field->read(component, it.value(), ctx_);
            if (!err.empty()) return Fail(at, err);
            for (std::size_t k = before; k < ctx_.deferred.size(); ++k) deferredPaths_.push_back(at);
        }
        return {};
    }

    // References look among this document's objects first (active or not), then the scene.
    GameObject* FindByPath(const std::string& path) const {
        // "Door/Handle" splits into the root name "Door" and the rest "Handle", which is looked up
        // below that root. Without a slash the whole path is the root's name.
        const std::size_t slash = path.find('/');
        const std::string head = path.substr(0, slash);
        auto search = [&](GameObject* root) -> GameObject* {
            if (root->name != head) return nullptr;
            if (slash == std::string::npos) return root;
            // A root with the right name but without the rest of the path gives null, and the
            // loops go on to the next root of that name.
            Transform* t = root->transform().Find(path.substr(slash + 1));
            return t ? &t->gameObject() : nullptr;
        };
        // Of two matching roots the earlier in the document wins. This loop also covers roots
        // built under a parent, which the next loop passes over.
        for (GameObject* root : made_) {
            if (GameObject* found = search(root)) return found;
        }
        for (const auto& object : engine_.objects()) {
            if (object->transform().parent() || object->IsDestroyed()) continue;
            if (GameObject* found = search(object.get())) return found;
        }
        return nullptr;
    }

    Engine& engine_;
    std::string source_;
    FieldContext ctx_;
    std::vector<std::string> deferredPaths_;
    // Roots only, never null, including one that failed partway.
    std::vector<GameObject*> made_;
};

}  // namespace

// After a syntax fault the output is a null JSON value, not the parser's discarded marker. A depth
// fault returns before the output is touched.
Fault SceneFile::Parse(const std::string& text, const std::string& sourceName, nlohmann::json& out) {
    const std::size_t deep = TooDeepAt(text, MAX_NESTING);
    if (deep != std::string::npos) {
        return Fault(sourceName,
                     LineAndColumn(text, deep) + ": nested deeper than " + std::to_string(MAX_NESTING) + " levels");
    }
    // Parsed without exceptions: the browser build has none, and a throw
    // there ends the game instead of reporting the file.
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!out.is_discarded()) return {};
    out = nlohmann::json();
    // Syntax errors and out-of-range numbers alike; the second pass finds the place.
    FaultLocator locator;
    nlohmann::json::sax_parse(text, &locator);
    // The parser's message carries its own position; ours names file and line.
    const std::size_t cut = locator.message.find("] ");
    // Strips the library's prefix up to the first "] ", then everything before "syntax error",
    // which drops the parser's own line and column. A number that is too large has no such words,
    // so its message is kept whole after the prefix.
    const std::string what = cut == std::string::npos ? locator.message : locator.message.substr(cut + 2);
    const std::size_t syntax = what.find("syntax error");
    // Zero stays zero, because taking one from an unsigned zero would wrap to the largest value.
    return Fault(sourceName, LineAndColumn(text, locator.byte == 0 ? 0 : locator.byte - 1) + ": " +
                                 (syntax == std::string::npos ? what : what.substr(syntax)));
}

Fault SceneFile::Load(const std::filesystem::path& path, nlohmann::json& out) {
    std::string text;
    const std::string err = AtomicFile::ReadText(path, MAX_FILE_BYTES, text);
    if (!err.empty()) return Fault(path.string(), err);
    return Parse(text, path.string(), out);
}

// On error the caller's list of roots is left as it was, since the new ones are gathered in a
// local list and added only after the whole document has succeeded.
std::string SceneFile::Build(Engine& engine, const nlohmann::json& document, const std::string& sourceName,
                             Transform* parent, std::vector<GameObject*>& roots) {
    std::string err;
    std::vector<GameObject*> made;
    {
        // Declared before the Builder, so it is destroyed after it: the batch closes only when
        // building, and on failure the destruction too, is over.
        Engine::CreationBatch batch(engine);
        Builder builder(engine, sourceName);
        std::vector<GameObject*> builtRoots;
        err = builder.BuildAll(document, parent, builtRoots);
        if (err.empty()) {
            roots.insert(roots.end(), builtRoots.begin(), builtRoots.end());
            return err;
        }
        // Destroying must stay inside this block, while the batch is still open; after it the
        // objects would already have left the batch.
        made = builder.made();
        // A failed document leaves nothing behind; its objects never wake up.
        engine.DestroyImmediate(made);
    }
    return err;
}

}  // namespace Platform
