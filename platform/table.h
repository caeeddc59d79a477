#pragma once
// Looking up a row of a constant table by one of its fields.

#include <algorithm>
#include <iterator>

namespace platform {

// The first row of `table` whose `field` equals `value`, or the table's end.
template <typename Table, typename Value, typename Row, typename Field>
auto findRow(const Table& table, const Value& value, Field Row::*field) {
  return std::find_if(std::begin(table), std::end(table),
                      [&](const Row& row) { return row.*field == value; });
}

}  // namespace platform
