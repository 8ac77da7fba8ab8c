// Traffic plans made of and read back as plain areas, for the tests.
#pragma once

#include <vector>

#include "request/traffic_plan.h"

namespace tavimor::test {

/// The plan of areas (in table order); the figures given are the ones read.
inline TrafficPlan planOf(const std::vector<AreaTraffic>& areas) {
  TrafficPlan plan;
  for (const AreaTraffic& area : areas) plan.add(area.entry, area.store);
  plan.keepFirstOfEach();
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (areas[i].orderedOn) plan.setOrderedOn(i, *areas[i].orderedOn);
  for (const AreaTraffic& area : areas)
    if (area.figure) plan.addFigure(area.figure);
  return plan;
}

/// The areas of plan, in its order.
inline std::vector<AreaTraffic> areasOf(const TrafficPlan& plan) {
  std::vector<AreaTraffic> areas;
  for (std::size_t i = 0; i < plan.size(); ++i) areas.push_back(plan.at(i));
  return areas;
}

}  // namespace tavimor::test
