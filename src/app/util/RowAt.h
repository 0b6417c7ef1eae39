// The record a table row stands for, read without trusting the row: a table
// can ask for a row its data source no longer holds (laid out between a list
// change and its reload), and that must give an empty row, never a read past
// the end of the list.
#pragma once

#include <QtGlobal>

#include <functional>
#include <type_traits>

// The item at `row`, or null when the list holds no such row.
template <class List> auto rowAt(const List &list, qsizetype row) -> decltype(&list.at(0))
{
    return row >= 0 && row < list.size() ? &list.at(row) : nullptr;
}
// Never of a list about to go away.
template <class List> void rowAt(const List &&, qsizetype) = delete;

// The item at `row` of the list at `section`, in a list of lists.
template <class Groups>
auto rowAt(const Groups &groups, qsizetype section, qsizetype row) -> decltype(&groups.at(0).at(0))
{
    const auto *group = rowAt(groups, section);
    return group ? rowAt(*group, row) : nullptr;
}

// The item at `row` of the group at `section`, the group's items read by
// `items` (a member giving a reference into the group).
template <class Groups, class Items>
auto rowAt(const Groups &groups, qsizetype section, Items items, qsizetype row)
    -> decltype(rowAt(std::invoke(items, groups.at(0)), row))
{
    static_assert(std::is_reference_v<std::invoke_result_t<Items, decltype(groups.at(0))>>,
                  "the group's items must be read in place");
    const auto *group = rowAt(groups, section);
    return group ? rowAt(std::invoke(items, *group), row) : nullptr;
}
