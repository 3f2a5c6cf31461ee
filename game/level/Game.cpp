/*
 * Runs one attempt at a level: touches become gestures, and swipes become steps of the creature.
 * InputMove stores a record and moves the creature; when its movement ends, a coroutine lets boxes
 * and creature settle, then asks the goal. A swipe that comes while a step or an undo runs is kept
 * in storedSwipe_ and played at the end. Creature, boxes and camera each have an undo stack, and
 * these are pushed and popped together so that one record on each describes the same moment.
 * Passing the level and quitting both leave through AnimateToLevelSelection, which shuts input
 * off.
 */
#include "game/level/Game.h"

#include "game/Progress.h"
#include "game/analytics/Analytics.h"
#include "game/art/LevelArt.h"
#include "game/audio/AudioManager.h"
#include "game/boxes/PhysicsObject.h"
#include "game/hud/UI.h"
#include "game/level/CameraSettings.h"
#include "game/level/LevelFile.h"
#include "game/pieces/Goal.h"
#include "game/pieces/Piece.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/core/ManualTask.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace Plenara {

using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

// Grows the box just enough to take the point in and never shrinks it. A fresh box is the single
// point 0, so the origin stays inside: adding x = 4 gives lo 0 and hi 4, hence centre 2 and
// half-size 2.
void LevelBounds::Encapsulate(const Vector3& point) {
    const Vector3 lo = glm::min(center - extents, point);
    const Vector3 hi = glm::max(center + extents, point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// --- creation and the frame -----------------------------------------------------

Game* Game::Instance(Platform::Engine& engine) { return engine.Instance<Game>(); }

void Game::Awake() {
    // Registered first, so that Instance finds this controller for whatever the rest of Awake
    // creates.
    engine().SetInstance(this);
    engine().application().targetFrameRate = 60;
    FindLevelObjects();
    CreateUI();
    if (!character_) engine().log().Info("Character not found!");
    if (!mainCamera_) engine().log().Info("Main Camera not found!");
    // This is what starts the settling after a step; InputMove itself does not wait for the end of
    // the move.
    if (character_) character_->movingEnded.Add([this] { WaitForStepToComplete(); });
    animateInTask = StartCoroutine(AnimateIn());
    // Measured first: a level's camera may rest its pivot towards the centre.
    MeasureLevel();
    cameraRig.distance = GetCameraDistanceForLevel();
    cameraRig.aroundLerp = CameraAroundForLevel();
    UpdateCamera();
    FadeInSound("Theme Levels", 3.0f);
    FadeInSound("Theme Levels Details", 3.0f);
    if (engine().scenes().activeSceneIndex() != 1) PlaySound("Sfx Level Established");
}

// Looks everything up once. The order of physicsObjects_ also pairs boxes with their states in a
// snapshot, so it must not change during the attempt.
void Game::FindLevelObjects() {
    character_ = engine().FindObjectOfType<Character>();
    goal_ = engine().FindObjectOfType<Goal>();
    mainCamera_ = Platform::Camera::Main(engine());
    physicsObjects_ = engine().FindObjectsOfType<PhysicsObject>();
}

void Game::CreateUI() {
    Platform::GameObject* root = engine().Instantiate("UI", &transform(), true);
    if (root) ui = root->GetComponent<UI>();
}

// Takes the pieces' positions, not their outlines, so the box can end inside the outermost pieces.
void Game::MeasureLevel() {
    for (const Piece* piece : engine().FindObjectsOfType<Piece>()) bounds_.Encapsulate(piece->transform().position());
}

void Game::Start() {
    if (Analytics* analytics = Analytics::Instance(engine())) analytics->LevelStart();
    // The opening position is a record of its own, besides the one InputMove stores before each
    // step.
    StoreUndo();
}

void Game::Update() {
    levelTime_ += engine().time().deltaTime();
    InputControls();
    // A hint holds for the state it was found in: the first motion takes it away.
    if (hintArrow_ && hintArrow_->activeSelf() && !IsIdle()) hintArrow_->SetActive(false);
}

void Game::LateUpdate() { UpdateCamera(); }

// The end is reported here, by the last state_, so one attempt sends at most one of the two. An
// attempt still in progress sends neither; RestartLevel reports for itself.
void Game::OnDestroy() {
    if (Analytics* analytics = Analytics::Instance(engine())) {
        if (state_ == GameState::QuitToMenu) analytics->LevelQuitToMenu(stepsCount_, undosCount_, levelTime_);
        if (state_ == GameState::LevelCompleted) analytics->LevelCompleted(stepsCount_, undosCount_, levelTime_);
    }
    engine().ForgetInstance(this);
}

// --- input ------------------------------------------------------------------------

void Game::InputControls() {
    if (disableInput) return;
    const Platform::Input& input = engine().input();
    // Fingers lifting in this frame are no longer down: one landing as they
    // go is a new touch of its own.
    const int touches = input.fingersDownCount();
    // Asked of the last finger a gesture needs, so the gesture starts once, in the frame that
    // finger lands, and not in each frame it is held.
    auto beganNow = [&input](int index) { return input.GetFingerDown(index).phase == Platform::TouchPhase::Began; };
    // The free camera comes first and takes any number of fingers, so neither a swipe nor the
    // three-finger undo starts while it is on.
    if (freeformCamera && touches >= 1) {
        if (beganNow(0)) {
            detectSwipeTask.Stop();
            detectRotateTask.Stop();
            freeformCameraTask = StartCoroutine(FreeformCameraRotation());
        }
    } else if (touches == 3) {
        if (beganNow(2)) Undo();
    } else if (touches == 2) {
        // Two fingers seldom land in the same frame: the first may have begun a swipe, which
        // StartTouchTask stops before the rotation starts.
        if (beganNow(1)) StartTouchTask(detectRotateTask, DetectRotate());
    } else if (touches == 1) {
        if (beganNow(0)) StartTouchTask(detectSwipeTask, DetectSwipe());
    }
    // The back key leaves as the menu button does, so the quit is heard and
    // reported and a second press cannot start a second exit.
    if (input.backKeyDown()) AnimateToLevelSelection(5.0f);
}

void Game::StopGestureTasks() {
    detectSwipeTask.Stop();
    detectRotateTask.Stop();
    freeformCameraTask.Stop();
}

void Game::StartTouchTask(Platform::TaskHandle& handle, Task task) {
    StopGestureTasks();
    handle = StartCoroutine(std::move(task));
}

// --- the step ---------------------------------------------------------------------

Vector3 Game::StepDirection(Swipe swipe) const {
    if (CameraSettings::Steady(engine()) && mainCamera_) return StepAlongScreen(swipe);
    const Platform::Transform& t = character_->transform();
    const Vector3 p = t.position();
    const Vector3 u = t.up();
    // Takes the angle the camera is turning to, not the one it has reached, so a swipe during a
    // turn already means what it will mean afterwards.
    const Platform::Quaternion q = Math::AngleAxis(cameraRig.rotationHorizontalTarget, u) * t.rotation();
    const Vector3 c = p + q * cameraRig.offset;
    // The line of sight laid flat on the creature's ground. With the creature at 0, up along y, no
    // turn and an offset of (0, 5, -5), p - c is (0, -5, 5) and d becomes (0, 0, 1); the swipe's
    // own angle then turns d about up.
    const Vector3 d = glm::normalize(Math::ProjectOnPlane(p - c, u));
    return Math::AngleAxis(SwipeTurnDegrees(swipe), u) * d;
}

void Game::InputMove(Swipe swipeDirection, bool preventFalling) {
    if (swipeDirection == Swipe::none || disableInput || state_ != GameState::InProgress || !character_) return;
    // An undo animating is as busy as a step: a step or a record taken from
    // its half-way pose would leave the creature off the grid.
    if (character_->isMoving || waitingForStepToComplete_ || undoTask.IsRunning()) {
        // One swipe is remembered, the newest. A swipe with preventFalling is not, which covers
        // both a held finger and the replay of a stored swipe.
        if (!preventFalling) storedSwipe_ = swipeDirection;
        return;
    }
    const Vector3 direction = StepDirection(swipeDirection);
    // Must come before Move: the record has to hold the pose the step starts from.
    StoreUndo();
    character_->Move(direction, preventFalling);
    // Cleared whether or not the creature moves, so a stored swipe is tried only once.
    storedSwipe_ = Swipe::none;
    if (!character_->isMoving) {
        // Refused at once (no path, or the void ahead of a held finger):
        // nothing moved, so it is neither a step nor a record.
        DiscardNewestRecords();
        return;
    }
    ++stepsCount_;
}

// Takes back what StoreUndo has just pushed, one record on each stack. Leaving one stack out would
// pair its later undos with the wrong step.
void Game::DiscardNewestRecords() {
    character_->DiscardNewestStep();
    for (PhysicsObject* box : physicsObjects_) box->DiscardNewestStep();
    DiscardNewestStep();
}

void Game::WaitForStepToComplete() { stepCompleteTask = StartCoroutine(WaitForStepToCompleteTask()); }

Task Game::WaitForStepToCompleteTask() {
    // From here until the flag falls, InputMove, StoreUndo and Undo turn requests away, so no
    // record catches the level half settled.
    waitingForStepToComplete_ = true;
    while (character_->isMoving) co_await Platform::NextFrame{};
    // Pushed boxes come to rest before gravity is applied to them, and they finish falling before
    // the creature's own gravity runs.
    co_await WaitForPhysicsObjectsToBeReady();
    ProcessPhysicsObjecst();
    co_await WaitForPhysicsObjectsToBeReady();
    co_await character_->ProcessGravity();
    // Asked only once everything rests, and only in an attempt still in progress: a quit during
    // the step cannot turn into a pass.
    if (goal_ && state_ == GameState::InProgress) goal_->StepEnded();
    // Lowered before the replay below, which InputMove would otherwise refuse.
    waitingForStepToComplete_ = false;
    character_->StopMoving();
    if (storedSwipe_ != Swipe::none) InputMove(storedSwipe_, true);
}

void Game::ProcessPhysicsObjecst() {
    for (PhysicsObject* box : physicsObjects_) box->ProcessGravity();
}

bool Game::BoxesBusy() const {
    return std::any_of(physicsObjects_.begin(), physicsObjects_.end(),
                       [](const PhysicsObject* box) { return box->isMoving() || box->isFalling(); });
}

// Says nothing about the opening animation or a turning camera; callers that need input to be open
// test disableInput as well.
bool Game::IsIdle() const {
    const bool stepping = character_ && character_->isMoving;
    return !stepping && !waitingForStepToComplete_ && !undoTask.IsRunning() && !BoxesBusy();
}

float Game::FrameStep() const {
    const int rate = engine().application().targetFrameRate;
    // A rate of 0 or less names no frame time, so 60 is used in its place, giving 1/60 s.
    return 1.0f / static_cast<float>(rate > 0 ? rate : 60);
}

// Looks before each frame, so an idle level returns 0 without running one. The look after the loop
// covers a level that comes to rest in the very last frame allowed.
int Game::Settle(int frameLimit) {
    const float step = FrameStep();
    for (int frames = 0; frames < frameLimit; ++frames) {
        if (IsIdle()) return frames;
        engine().Frame(step);
    }
    return IsIdle() ? frameLimit : -1;
}

int Game::SettleEntry(int frameLimit) {
    const float step = FrameStep();
    for (int frames = 0; frames < frameLimit; ++frames) {
        if (!disableInput) return frames;
        engine().Frame(step);
    }
    return disableInput ? -1 : frameLimit;
}

Hint Game::FindHint(double budgetSeconds) {
    if (!level_ || !character_ || disableInput || state_ != GameState::InProgress || !IsIdle()) return {};
    // Made at the first request and kept for the attempt, so later hints ask the same object.
    if (!hints_) hints_ = std::make_unique<LevelHints>(level_);
    return hints_->Next(TakeSnapshot(), budgetSeconds);
}

Hint Game::ShowHint() {
    const Hint hint = FindHint();
    if (hint.kind == Hint::Kind::Step) {
        // The arrow is made once and afterwards only moved and shown again; Update hides it at the
        // first motion.
        if (!hintArrow_) hintArrow_ = LevelArt::MakeHintArrow(engine());
        hintArrow_->transform().SetPositionAndRotation(hint.target, Math::LookRotation(hint.direction, hint.targetUp));
        hintArrow_->SetActive(true);
    } else if (hint.kind == Hint::Kind::NoWay) {
        engine().log().Info("No way to the goal from here: undo or restart");
    } else if (hint.kind == Hint::Kind::OutOfTime) {
        engine().log().Info("No hint found in time");
    }
    return hint;
}

LevelSnapshot Game::TakeSnapshot() const {
    LevelSnapshot snapshot;
    if (character_) snapshot.creature = character_->CurrentState();
    snapshot.boxes.reserve(physicsObjects_.size());
    for (const PhysicsObject* box : physicsObjects_) snapshot.boxes.push_back(box->CurrentState());
    // The angle the camera is heading for, so a snapshot taken during a turn holds its end.
    snapshot.cameraTarget = cameraRig.rotationHorizontalTarget;
    return snapshot;
}

void Game::RestoreSnapshot(const LevelSnapshot& snapshot) {
    // A snapshot with another number of boxes is refused before anything has been changed.
    if (!character_ || snapshot.boxes.size() != physicsObjects_.size()) return;
    // Running coroutines are stopped before any pose is set, or they would go on writing over the
    // restored one.
    undoTask.Stop();
    undoTask.Reset();
    stepCompleteTask.Stop();
    // The stopped coroutine no longer gets to lower this flag itself; left up, it would block
    // every further step and undo.
    waitingForStepToComplete_ = false;
    storedSwipe_ = Swipe::none;
    // The creature first: the boxes take their gravity from it.
    character_->Restore(snapshot.creature);
    for (std::size_t i = 0; i < physicsObjects_.size(); ++i) physicsObjects_[i]->Restore(snapshot.boxes[i]);
    cameraRotationTask.Stop();
    // Target and current angle are set alike, so no turn is left to play.
    cameraRig.rotationHorizontalTarget = cameraRig.rotationHorizontal = snapshot.cameraTarget;
    cameraRig.rotationVertical = 0.0f;
    viewFrameSet_ = false;  // the view stands where the restored creature has it
    ResetUndoSteps({snapshot.cameraTarget});
    engine().StateRestored();
}

Task Game::WaitForPhysicsObjectsToBeReady() {
    while (BoxesBusy()) co_await Platform::NextFrame{};
}

// Does nothing while the level is busy, so records hold only poses at rest.
void Game::StoreUndo() {
    if (!character_ || character_->isMoving || waitingForStepToComplete_ || undoTask.IsRunning()) return;
    character_->StoreUndo();
    for (PhysicsObject* box : physicsObjects_) box->StoreUndo();
    AddUndoStep({cameraRig.rotationHorizontalTarget});
}

void Game::Undo() {
    if (waitingForStepToComplete_ || !HasUndoSteps() || undoTask.IsRunning() || !character_) return;
    // Each undo the player asks for and that runs counts; the automatic step
    // back after a fall does not.
    ++undosCount_;
    undoTask = StartCoroutine(WaitForUndoToComplete());
}

// Plays one visible step back. Records that change nothing are dropped from all stacks first, then
// creature, camera and boxes go back together, and a swipe stored meanwhile is played last.
Task Game::WaitForUndoToComplete() {
    // Records after which nothing visible changed go without animation.
    while (character_->HaveNotMovedSincePreviousUndo() && CameraAngleIsSameOnUndo()) {
        character_->Undo();
        UndoCamera();
        for (PhysicsObject* box : physicsObjects_) box->Undo();
    }
    // The loop may have used up the records. The handle is reset by hand so that the undo no
    // longer counts as running.
    if (!character_->HasUndoSteps()) {
        character_->StopMoving();
        undoTask.Reset();
        co_return;
    }
    // The restores advance here, together, so they all end before the undo does.
    Platform::ManualTask characterUndo(character_->AnimateUndo());
    UndoCamera();
    std::vector<Platform::ManualTask> boxUndos;
    boxUndos.reserve(physicsObjects_.size());
    for (PhysicsObject* box : physicsObjects_) boxUndos.emplace_back(box->AnimateUndo());
    for (;;) {
        bool animationsRunning = characterUndo.Step();
        // Step stands left of the ||, so every box advances in every frame. The other way round,
        // boxes would stand still as soon as one animation reported that it was running.
        for (Platform::ManualTask& boxUndo : boxUndos) animationsRunning = boxUndo.Step() || animationsRunning;
        if (!animationsRunning) break;
        co_await Platform::NextFrame{};
    }
    character_->StopMoving();
    // Reset before the replay, since InputMove refuses swipes while undoTask runs.
    undoTask.Reset();
    if (storedSwipe_ != Swipe::none) InputMove(storedSwipe_, true);
}

// Pops one record from each stack without animation and without counting it in undosCount_. An
// undo under way is stopped first, as both would write the same poses.
void Game::OneStepBack() {
    if (!character_ || !character_->HasUndoSteps()) return;
    if (undoTask.IsRunning()) {
        undoTask.Stop();
        undoTask.Reset();
    }
    character_->Undo();
    UndoCamera();
    for (PhysicsObject* box : physicsObjects_) box->Undo();
}

void Game::UndoCamera() {
    if (!HasUndoSteps()) return;
    const float previous = cameraRig.rotationHorizontalTarget;
    cameraRig.rotationHorizontalTarget = PopLastStep().cameraRotationHorizontalTarget;
    // The new target is already set, so no degrees are added; the sound is asked for only if the
    // angle changed.
    RotateCamera(0.0f, cameraRig.rotationHorizontalTarget != previous);
}

bool Game::CameraAngleIsSameOnUndo() const {
    // With fewer than two records the camera has no say, and the creature alone decides whether
    // WaitForUndoToComplete skips a record.
    if (undoList.size() < 2) return true;
    // Exact comparison works because the record is a plain copy of the target, not a recomputed
    // angle.
    return undoList.back().cameraRotationHorizontalTarget == cameraRig.rotationHorizontalTarget;
}

// --- the end of the attempt ---------------------------------------------------------

void Game::LevelPassed() {
    // Set before the call below, which then leaves out the quit sound and its own fades.
    levelPass = true;
    AnimateToLevelSelection(5.0f);
    // Must follow AnimateToLevelSelection, which sets QuitToMenu; in the other order OnDestroy
    // would report a passed level as a quit.
    state_ = GameState::LevelCompleted;
    const int index = engine().scenes().activeSceneIndex();
    Progress::MarkCompleted(engine(), index);
    if (character_) StartCoroutine(character_->PlayLevelPassedAnimation());
    if (index == Progress::LEVEL_COUNT) {
        PlaySound("Sfx Final Level Pass");
        FadeInSound("Theme Outro", 3.0f);
    } else {
        PlaySound("Sfx Level Pass");
    }
    FadeOutSound("Theme Levels", 3.0f);
    FadeOutSound("Theme Levels Details", 3.0f);
}

void Game::AnimateToLevelSelection(float time) {
    if (!levelPass) {
        PlaySound("Sfx Quit to Menu");
        FadeOutSound("Theme Levels", 3.0f);
        FadeOutSound("Theme Levels Details", 3.0f);
    }
    // An entry still running would hand input and the buttons back half-way
    // through the exit, and fight it over the camera.
    animateInTask.Stop();
    // Also ends further input: InputControls returns at once and InputMove turns down a swipe
    // still stored.
    disableInput = true;
    state_ = GameState::QuitToMenu;
    if (ui) ui->HideButtons();
    StartCoroutine(LoadLevelSelection(time));
}

// Reports the counts first, while they still belong to this attempt, then loads the active scene
// anew.
void Game::RestartLevel() {
    if (Analytics* analytics = Analytics::Instance(engine()))
        analytics->LevelRestart(stepsCount_, undosCount_, levelTime_);
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

// --- sounds -----------------------------------------------------------------------

void Game::PlaySound(const std::string& name) { AudioManager::Instance(engine()).Play(name); }

void Game::FadeInSound(const std::string& name, float seconds) {
    AudioManager::Instance(engine()).FadeIn(name, seconds);
}

void Game::FadeOutSound(const std::string& name, float seconds) {
    AudioManager::Instance(engine()).FadeOut(name, seconds);
}

// --- the trace --------------------------------------------------------------------

void Game::ReportState(nlohmann::json& out) const {
    out["state"] = std::string(GameStateName(state_));
    out["stepsCount"] = stepsCount_;
    out["undosCount"] = undosCount_;
    out["levelTime"] = levelTime_;
    out["disableInput"] = disableInput;
    out["waitingForStepToComplete"] = waitingForStepToComplete_;
    out["storedSwipe"] = std::string(SwipeName(storedSwipe_));
    out["freeformCamera"] = freeformCamera;
    out["cameraDistance"] = cameraRig.distance;
    out["cameraAroundLerp"] = cameraRig.aroundLerp;
    out["cameraRotationHorizontal"] = cameraRig.rotationHorizontal;
    out["cameraRotationVertical"] = cameraRig.rotationVertical;
    out["cameraRotationHorizontalTarget"] = cameraRig.rotationHorizontalTarget;
    out["cameraUpOffset"] = cameraRig.upOffset;
    out["undoRunning"] = undoTask.IsRunning();
    out["undoDepth"] = undoList.size();
    // Without a camera the key is left out altogether, so a reader of the trace must expect it to
    // be absent.
    if (mainCamera_) {
        const Vector3 p = mainCamera_->transform().position();
        const Platform::Quaternion q = mainCamera_->transform().rotation();
        out["camera"] = {{"position", {p.x, p.y, p.z}},
                         {"rotation", {q.x, q.y, q.z, q.w}},
                         {"fieldOfView", mainCamera_->fieldOfView}};
    }
}

}  // namespace Plenara
