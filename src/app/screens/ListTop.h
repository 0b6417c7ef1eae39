// Where a list shows content that replaced what it listed (another tab, day,
// order or search): from its top, also when that content comes later in a
// reply. A reload of the same content (a pull-down, a return from an editor)
// keeps its place.
//
//     on the switch:              m_top.expect();  then ask for or show the new content
//     after the table reloaded:   m_top.contentShown(table);
#pragma once

namespace ui {
class TableView;
}

class ListTop
{
public:
    // What the list shows is being replaced.
    void expect() { m_expecting = true; }

    // After the table took content of the choice now in force (a stale reply
    // shows nothing and is not to call this): shows it from its top when it
    // is new content.
    void contentShown(ui::TableView *table);

private:
    bool m_expecting = false;
};
