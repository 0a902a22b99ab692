#pragma once
// The vehicle kit's components as the game sees them, one header each; this one gathers them
// all. Designer-facing type names are the strings in kTypeName; the game reaches them by type
// (GetComponent) or by those names.

#include "platform/kit/ai_driver.h"
#include "platform/kit/car_spawner.h"
#include "platform/kit/chase_camera.h"
#include "platform/kit/control_panel.h"
#include "platform/kit/dashboard_inputs.h"
#include "platform/kit/dashboard_values.h"
#include "platform/kit/driving_controls.h"
#include "platform/kit/game_names.h"
#include "platform/kit/handling.h"
#include "platform/kit/joystick.h"
#include "platform/kit/kit_settings.h"
#include "platform/kit/player_driver.h"
#include "platform/kit/replay_recorder.h"
#include "platform/kit/rig_animation.h"
#include "platform/kit/steering_wheel.h"
#include "platform/kit/touch_button.h"
#include "platform/kit/vehicle.h"
