#pragma once
// The garage screen: steps through the catalogue, shows the car on show, buys it with
// dollars, selects an owned car for racing and keeps ownership in the garage save file.

#include <string_view>
#include <vector>

#include "platform/engine/player_store.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/AllSaveData.h"
#include "state/garageInfo.h"

namespace tdk {

class garage : public Behaviour<garage> {
 public:
  static constexpr std::string_view kTypeName = "garage";
  static void Bind(Binder<garage>& b);

  int icar = 0;                          ///< catalogue index on show; copy of `icar`
  Ref<GameObject> slcBtn;                ///< select button
  Ref<GameObject> buyBtn;                ///< buy button
  Ref<GameObject> editBtn;               ///< paint button
  int dollar = 0;                        ///< copy of `dollar`
  int selectCar = 0;                     ///< copy of `selectCar`
  int charint = 0;                       ///< copy of `charint`
  std::vector<Ref<GameObject>> chr;      ///< driver models by driver index
  std::vector<garageInfo> gi;            ///< the catalogue, in catalogue order
  Ref<ui::Text> maxSpeed;                ///< top speed
  Ref<ui::Text> torque;                  ///< torque
  Ref<ui::Text> brake;                   ///< braking
  Ref<ui::Text> weight;                  ///< weight
  int star = 0;                          ///< star count of the car on show
  std::vector<Ref<GameObject>> starImg;  ///< the five star images
  Ref<ui::Text> carNumber;               ///< "#" and the number
  Ref<ui::Text> carName;                 ///< the name
  Ref<ui::Text> priceTexts;              ///< price with a dollar sign
  Ref<ui::Text> classABCText;            ///< class letter
  Ref<ui::Text> tdpointText;             ///< TD point rating
  Ref<ui::Slider> speedSlider;           ///< bar of the top speed
  Ref<ui::Slider> torkSlider;            ///< bar of the torque
  Ref<ui::Slider> brakeSlider;           ///< bar of the braking
  Ref<ui::Slider> kgSlider;              ///< bar of the weight
  Ref<ui::Text> lockPrice;               ///< price without a dollar sign
  Ref<GameObject> BuyPanel;              ///< shown after a purchase
  Ref<GameObject> shopPanel;             ///< shown when dollars are short
  AllSaveData allSaveData;               ///< save holder

  void Start() override;

  void Right();
  void Left();
  void InfoUpgrade();
  void BuyUpdate();
  void BuyCar();
  void Select();
  void LoadGame();
  void SaveGame();
  void Back();
  void MenuGo();

 private:
  garageInfo* OnShow();
  void Store(int next);
  bool Save(PlayerStore::Change with = {});
  void SendEvent(std::string_view prefix);
};

}  // namespace tdk
