#include "race/NameCanvas.h"

#include "platform/engine/engine.h"
#include "platform/kit/kit.h"

namespace tdk {

void NameCanvas::Bind(Binder<NameCanvas>& b) {
  b.Field("cnv", &NameCanvas::cnv)
      .Field("fns", &NameCanvas::fns)
      .Method("NameCanvasAI", &NameCanvas::NameCanvasAI);
}

void NameCanvas::Start() {
  const Scene* scene = engine().ActiveScene();
  if (scene == nullptr || !SameName(scene->Name(), "GARAGE")) return;
  // The board may sit on a child of the car model: the driver is on the car itself.
  for (GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
    if (auto* ai = o->GetComponent<kit::AiDriver>()) {
      engine().Destroy(*ai);
      return;
    }
  }
}

void NameCanvas::NameCanvasAI() {
  if (GameObject* board = cnv.get()) board->SetActive(true);
  if (GameObject* other = fns.get()) other->SetActive(false);
}

}  // namespace tdk
