#pragma once
// A component whose state a step can change keeps a stack of undo records of
// type T, the newest last. The oldest record is never popped, so undoing at
// the bottom returns to the level's start again and again.

#include "game/anim/ExtendedComponent.h"

#include <vector>

namespace Plenara {

template <typename T>
class Undoable : public ExtendedComponent {
public:
    // How long an animated undo takes.
    static constexpr float undoTime = 0.14f;

    // Restores the newest record at once.
    virtual void Undo() {}
    // Animates back to the newest record.
    virtual Platform::Task AnimateUndo() { co_await Platform::NextFrame{}; }
    // Pushes a record of the current state.
    virtual void StoreUndo() {}

    virtual void AddUndoStep(const T& step) { undoList.push_back(step); }
    virtual bool HasUndoSteps() const { return !undoList.empty(); }
    // The newest record; removed only while an older one remains. An empty
    // stack gives a default record rather than reading past its end.
    virtual T PopLastStep() {
        if (undoList.empty()) return T{};
        T last = undoList.back();
        if (undoList.size() > 1) undoList.pop_back();
        return last;
    }

    // Takes back the newest record unstored (a step that was refused before
    // anything moved); the oldest record stays.
    void DiscardNewestStep() {
        if (undoList.size() > 1) undoList.pop_back();
    }

    const std::vector<T>& undoSteps() const { return undoList; }
    // Leaves only `record` on the stack, as at the start of a level.
    void ResetUndoSteps(const T& record) { undoList.assign(1, record); }

protected:
    std::vector<T> undoList;
};

}  // namespace Plenara
