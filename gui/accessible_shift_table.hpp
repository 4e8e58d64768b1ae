#pragma once

#include <QAccessible>
#include <QString>

class QObject;

namespace tempolift {

// The shift table as screen readers see it: a table of its rows and four
// columns, and as its children only the four column headings and the cells,
// row by row. Qt's own table adds a nameless corner cell and the hidden row
// headings; this one leaves them out. QTableView's own focus and selection
// events number the children with those two, so the table sends its own
// (tell_screen_readers).
//
// A cell is focused only while the table has the keyboard and the cell is
// its current one; each cell reads its value after its heading, so that a
// screen reader reading the keyboard's row cell by cell hears it once.
//
// An accessibility factory (QAccessible::installFactory): the interface for
// a ShiftTableView, nullptr for anything else.
QAccessibleInterface* accessible_shift_table(const QString& class_name, QObject* object);

class ShiftTableView;

// Tells screen readers of an event on a cell of the table (the focus on it,
// its choosing or unchoosing), while one listens.
void tell_screen_readers(ShiftTableView* view, int row, int column, QAccessible::Event event);

// Tells screen readers that the table's choice of rows changed as a whole,
// and how many rows it holds now when more than one, while one listens.
void tell_screen_readers_of_new_choice(ShiftTableView* view);

}  // namespace tempolift
