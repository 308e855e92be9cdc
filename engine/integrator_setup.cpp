/*
 * Sizes the step's arrays once for a fixed body capacity; each step then hands the same tables,
 * work arrays and accelerations to IntegrationStep, so n must stay within that capacity.
 */
#include "engine/integrator_setup.h"

IntegratorSetup::IntegratorSetup(int32_t capacity) {
  bodies.Resize(capacity);
  FillExtrapolationTables(weights);
  work.Resize(capacity + 2);
  for (auto* v : {&a0x, &a0y, &a0z, &a1x, &a1y, &a1z}) v->assign(capacity + 3, 0.0L);
}

void IntegratorSetup::Step(int32_t n, int32_t level) {
  IntegrationStep(ctx, work, n, level, bodies.PosX.data(), bodies.PosY.data(), bodies.PosZ.data(),
                  bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data(), a0x.data(),
                  a0y.data(), a0z.data(), a1x.data(), a1y.data(), a1z.data(), error, worst);
}
