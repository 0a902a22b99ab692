/*
 * Joins the op families into one lookup table from op name to handler, built on the first lookup
 * and kept for the rest of the run.
 */
#include "app/driver/op_table.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace tdk::driver {

namespace {

std::unordered_map<std::string_view, OpHandler> BuildTable() {
  std::unordered_map<std::string_view, OpHandler> table;
  for (const auto family :
       {SessionOps(), SceneOps(), ObjectOps(), WidgetOps(), InputOps(), DataOps(), ServiceOps()}) {
    for (const Op& op : family) {
      // emplace leaves an existing entry alone, so without this check a repeated name would
      // silently lose its second handler.
      if (!table.emplace(op.name, op.handler).second)
        throw std::logic_error("the driver's op " + std::string(op.name) + " is defined twice");
    }
  }
  return table;
}

}  // namespace

OpHandler FindOp(std::string_view op) {
  static const std::unordered_map<std::string_view, OpHandler> table = BuildTable();
  const auto it = table.find(op);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace tdk::driver
