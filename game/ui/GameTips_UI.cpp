/*
 * Shows short tips and takes them away when their time is up. Tips reaches the enabled instance
 * through ShowOnInstance; AddTip copies the text into a slot and starts a ShowTip task, which
 * waits for a pooled template, fills it and appends it to _gameTipsItem_UIList. OnUIUpdate ages
 * that list and RetireTip hands expired tips back to the pool. Text slots are shared by the
 * running tasks and lent by index, and a TextSlot in each task returns its own.
 */
#include "game/ui/GameTips_UI.h"

#include "engine/base/Log.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TapBlocker.h"
#include "game/base/Tips.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

void GameTips_UI::OnEnable() {
  Instance = this;
  Tips::Plug(&GameTips_UI::ShowOnInstance);
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&GameTips_UI::OnUIUpdate>(this));
}

void GameTips_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&GameTips_UI::OnUIUpdate>(this));
  // Another instance enabled later has taken over Instance and the plug; this one must not clear
  // them.
  if (Instance != this) return;
  Instance = nullptr;
  Tips::Unplug(&GameTips_UI::ShowOnInstance);
}

void GameTips_UI::ShowOnInstance(int propID, std::string_view text, int disappearanceTime) {
  if (Instance != nullptr) Instance->AddTip(propID, text, disappearanceTime);
}

// Gives a text slot back however its tip's task ends, cancelled ones included.
class GameTips_UI::TextSlot {
 public:
  TextSlot(GameTips_UI& owner, int slot) : _owner(owner), _slot(slot) {}
  ~TextSlot() { _owner._freeTextSlots.push_back(_slot); }
  TextSlot(const TextSlot&) = delete;
  TextSlot& operator=(const TextSlot&) = delete;
  // Looked up by index at each call, because _pendingTexts may grow while a tip is loading.
  std::string_view Text() const { return _owner._pendingTexts[static_cast<std::size_t>(_slot)]; }

 private:
  GameTips_UI& _owner;
  int _slot;
};

// The text is copied before the task starts, since the caller's view may no longer be valid once
// the template has loaded.
void GameTips_UI::AddTip(std::string_view textString, int disappearanceTime) {
  StartTask(ShowTip(NoProp, TakeTextSlot(textString), disappearanceTime));
}

void GameTips_UI::AddTip(int propID, std::string_view textString, int disappearanceTime) {
  StartTask(ShowTip(propID, TakeTextSlot(textString), disappearanceTime));
}

// Prepares for `tips` tips at once and makes that number the cap ShowTip keeps. Texts are only
// added up to it: with one there already, MakeRoom(3) adds slots 1 and 2.
void GameTips_UI::MakeRoom(std::size_t tips) {
  for (const auto& live : _gameTipsItem_UIList) {
    if (GameTipsItem_UI* tip = live.Get()) tip->MakeRoom();
  }
  _mostShown = tips;
  _gameTipsItem_UIList.reserve(tips);
  _freeTextSlots.reserve(tips);
  while (_pendingTexts.size() < tips) {
    _pendingTexts.emplace_back().reserve(GameTipsItem_UI::TextRoom);
    _freeTextSlots.push_back(static_cast<int>(_pendingTexts.size()) - 1);
  }
  engine::GameObject* content = contentTransform.Get();
  if (content == nullptr) return;
  content->ReserveChildren(content->ChildCount() + tips);
  if (engine::ui::LayoutGroup* layout = engine::ui::LayoutGroup::On(*content)) layout->ReserveChildren(content->ChildCount() + tips);
}

// Reuses the slot freed last, whose string keeps its capacity; with none free, the pool grows by
// one.
int GameTips_UI::TakeTextSlot(std::string_view text) {
  if (_freeTextSlots.empty()) {
    _pendingTexts.emplace_back();
    _freeTextSlots.push_back(static_cast<int>(_pendingTexts.size()) - 1);
  }
  const int slot = _freeTextSlots.back();
  _freeTextSlots.pop_back();
  _pendingTexts[static_cast<std::size_t>(slot)].assign(text);
  return slot;
}

engine::Task GameTips_UI::ShowTip(int propID, int textSlot, int disappearanceTime) {
  // Comes before the first exit, so that every return or throw below gives the slot back.
  const TextSlot text(*this, textSlot);
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr || contentTransform.Get() == nullptr) {
    engine::Log::Error("{}: tip \"{}\" not shown: {}", DescribeTaskOwner(), text.Text(),
                       loader == nullptr ? "no template registry is enabled" : "its contentTransform is not set");
    co_return;
  }
  auto request = MyPrefabLoader::MakeTaskData();
  loader->Get_Async(TipTemplateKey, request);
  if (!request->IsSettled()) co_await engine::Until([&request] { return request->IsSettled(); });
  if (request->data == nullptr) co_return;  // the registry has logged why
  auto* item = request->data->GetGameObject().GetComponent<GameTipsItem_UI>();
  if (item == nullptr) {
    request->data->Release_MyObject();
    throw std::runtime_error("the GameTipsItem_UI template has no GameTipsItem_UI component");
  }
  engine::GameObject& tip = item->GetGameObject();
  engine::GameObject* content = contentTransform.Get();
  // Checked a second time because the content object may have gone during the wait. The pooled
  // object is handed back before the throw, as no list holds it yet.
  if (content == nullptr) {
    request->data->Release_MyObject();
    throw std::runtime_error("the tips area lost its contentTransform while a tip loaded");
  }
  tip.SetParent(content, false);
  tip.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  tip.SetActive(true);
  if (propID == NoProp) {
    item->Init(text.Text(), disappearanceTime);
  } else {
    item->Init(propID, text.Text(), disappearanceTime);
  }
  // With a cap of 3 and three tips listed, the oldest goes first, so the list stays at three; a
  // cap of 0 means no limit.
  if (_mostShown > 0 && _gameTipsItem_UIList.size() >= _mostShown) RetireTip(0);
  _gameTipsItem_UIList.emplace_back(item);
}

void GameTips_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "contentTransform", contentTransform);
  visitor.Field("overPanelAnchor", OverPanelAnchor);
  visitor.Field("overPanelOffset", OverPanelOffset);
  visitor.Field("overPanelSize", OverPanelSize);
}

void GameTips_UI::KeepClearOfPanels() {
  // A zero OverPanelSize turns the move off.
  const bool overPanel = OverPanelSize != engine::Vector2(0.0f) && engine::ui::TapBlocker::AnyBeneath(GetGameObject());
  if (overPanel == _overPanel) return;
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return;
  _overPanel = overPanel;
  // Saved once, before the first overwrite, so that leaving the panels restores the scene's own
  // placement.
  if (!_scenePlacement) _scenePlacement = Placement{rect->AnchorMin, rect->AnchorMax, rect->Offset, rect->Size};
  const Placement place = overPanel ? Placement{OverPanelAnchor, OverPanelAnchor, OverPanelOffset, OverPanelSize} : *_scenePlacement;
  rect->AnchorMin = place.AnchorMin;
  rect->AnchorMax = place.AnchorMax;
  rect->Offset = place.Offset;
  rect->Size = place.Size;
  rect->Layout();
}

void GameTips_UI::OnUIUpdate(MyEvents::Objs objs) {
  const float deltaTime = MyEvents::SingleFloat(objs);
  KeepClearOfPanels();
  // Oldest first; an expired tip leaves the list and the next one takes its place.
  for (std::size_t i = 0; i < _gameTipsItem_UIList.size();) {
    GameTipsItem_UI* item = _gameTipsItem_UIList[i].Get();
    // A tip destroyed elsewhere reads as null and is retired like an expired one. After RetireTip,
    // i stays put: if B of A, B, C expires, C moves to index 1 and is aged in this same update.
    if (item != nullptr && !item->TheMyCoolingTime.AddDeltaTime(deltaTime)) {
      ++i;
      continue;
    }
    RetireTip(i);
  }
}

void GameTips_UI::RetireTip(std::size_t index) {
  // Fetched before the erase, after which the index names the next tip or none.
  GameTipsItem_UI* item = _gameTipsItem_UIList[index].Get();
  _gameTipsItem_UIList.erase(_gameTipsItem_UIList.begin() + static_cast<std::ptrdiff_t>(index));
  if (item == nullptr) return;
  if (MyObject* pooled = item->GetGameObject().GetComponent<MyObject>()) pooled->Release_MyObject();
}

}  // namespace game
