#include "game/ui/GameTips_UI.h"

#include "engine/tasks/Awaiters.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

void GameTips_UI::OnEnable() {
  Instance = this;
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&GameTips_UI::OnUIUpdate>(this));
}

void GameTips_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&GameTips_UI::OnUIUpdate>(this));
  if (Instance == this) Instance = nullptr;
}

void GameTips_UI::AddTip(const std::string& textString, int disappearanceTime) {
  StartTask(ShowTip(NoProp, textString, disappearanceTime));
}

void GameTips_UI::AddTip(int propID, const std::string& textString, int disappearanceTime) {
  StartTask(ShowTip(propID, textString, disappearanceTime));
}

engine::Task GameTips_UI::ShowTip(int propID, std::string textString, int disappearanceTime) {
  auto request = MyPrefabLoader::MakeTaskData();
  MyPrefabLoader::Instance->Get_Async(TipTemplateKey, request);
  if (!request->IsSettled()) co_await engine::Until([&request] { return request->IsSettled(); });
  if (request->data == nullptr) co_return;  // the registry has logged why
  auto* item = request->data->GetGameObject().GetComponent<GameTipsItem_UI>();
  if (item == nullptr) {
    request->data->Release_MyObject();
    throw std::runtime_error("the GameTipsItem_UI template has no GameTipsItem_UI component");
  }
  engine::GameObject& tip = item->GetGameObject();
  tip.SetParent(contentTransform.Get(), false);
  tip.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  tip.SetActive(true);
  if (propID == NoProp) {
    item->Init(textString, disappearanceTime);
  } else {
    item->Init(propID, textString, disappearanceTime);
  }
  _gameTipsItem_UIList.emplace_back(item);
}

void GameTips_UI::OnUIUpdate(MyEvents::Objs objs) {
  const float deltaTime = MyEvents::SingleFloat(objs);
  // Oldest first; an expired tip leaves the list and the next one takes its place.
  for (std::size_t i = 0; i < _gameTipsItem_UIList.size();) {
    GameTipsItem_UI* item = _gameTipsItem_UIList[i].Get();
    if (item != nullptr && !item->TheMyCoolingTime.AddDeltaTime(deltaTime)) {
      ++i;
      continue;
    }
    _gameTipsItem_UIList.erase(_gameTipsItem_UIList.begin() + static_cast<std::ptrdiff_t>(i));
    if (item != nullptr) item->GetGameObject().GetComponent<MyObject>()->Release_MyObject();
  }
}

}  // namespace game
