// Drives one Bullet raycast vehicle over a flat ground for a fixed number of steps and prints
// where it ends: built natively against the system's Bullet and with emscripten against the
// browser build's, the two prints must agree.

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Builds the world and vehicle, steps them with a fixed script of throttle and steering, then
// prints the chassis's final pose and speed. A first argument replaces the 240 steps; one that is
// not a number gives 0 and prints the starting pose.
int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 240;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  // Box sizes are half extents, so a centre at y = -1 puts the ground's top at y = 0.
  btBoxShape groundShape(btVector3(500, 1, 500));
  btRigidBody ground(0, nullptr, &groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
  world.addRigidBody(&ground);

  btBoxShape chassisShape(btVector3(0.9f, 0.4f, 2.1f));
  const btScalar mass = 1200;
  btVector3 inertia;
  chassisShape.calculateLocalInertia(mass, inertia);
  btRigidBody chassis(mass, nullptr, &chassisShape, inertia);
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, 0)));
  // A sleeping chassis would stop being simulated.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btVehicleRaycaster* raycaster = new btDefaultVehicleRaycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  btRaycastVehicle vehicle(tuning, &chassis, raycaster);
  // Right is x, up is y and forward is z.
  vehicle.setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  for (int i = 0; i < 4; ++i) {
    // Wheels 0 and 1 are the front pair, at z = 1.4.
    const btVector3 at(i % 2 == 0 ? -0.8f : 0.8f, 0, i < 2 ? 1.4f : -1.4f);
    btWheelInfo& wheel = vehicle.addWheel(at, down, axle, 0.5f, 0.35f, tuning, i < 2);
    wheel.m_suspensionStiffness = 30;
    wheel.m_wheelsDampingCompression = 2.3f;
    wheel.m_wheelsDampingRelaxation = 4.4f;
    wheel.m_frictionSlip = 1.8f;
  }
  world.addAction(&vehicle);

  for (int step = 0; step < steps; ++step) {
    // Straight for two seconds (120 / 60), then a constant turn.
    const btScalar steer = step < 120 ? 0.f : 0.25f;
    for (int i = 0; i < 2; ++i) vehicle.setSteeringValue(steer, i);
    for (int i = 2; i < 4; ++i) vehicle.applyEngineForce(2500, i);
    // With zero substeps Bullet advances exactly the time given, without interpolation.
    world.stepSimulation(1.f / 60.f, 0);
  }
  const btTransform& end = chassis.getWorldTransform();
  const btVector3& p = end.getOrigin();
  const btQuaternion q = end.getRotation();
  // Nine significant digits tell any two floats apart.
  std::printf("position %.9g %.9g %.9g rotation %.9g %.9g %.9g %.9g speed %.9g km/h\n", p.x(),
              p.y(), p.z(), q.x(), q.y(), q.z(), q.w(), vehicle.getCurrentSpeedKmHour());
  // The world holds plain pointers, and the vehicle and bodies, declared later, are destroyed
  // before it.
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
  delete raycaster;
  return 0;
}
