#pragma once

// Where a row sits in its card; the cell draws the card's outline piece for it.
enum VQUCardCellPosition : unsigned long {
    VQUCardCellPositionTop = 0,    // the card's first row: top corners and top border
    VQUCardCellPositionMiddle = 1, // side borders only
    VQUCardCellPositionBottom = 2, // bottom corners and bottom border
    VQUCardCellPositionSingle = 3, // the card's only row: all four
};
