// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the chart's boxes go: the legend, the notes, the hover readout and
// any box a layer adds. Each takes, among candidate places in the frame, the
// one with the least ink under it: never over a box placed before it while
// a place clear of boxes exists, and never over the run's own curve while a
// place clear of it exists. Boxes that join are placed in the order of their
// rank after every layout of the plot; the readout asks for its place as the
// mouse moves and stays off the boxes already placed. A box may also stand
// outside the frame, right or below, the plot giving up the room: by choice,
// or where no place inside hides next to none of the chart's ink.

#include <QObject>
#include <QPointer>
#include <QMargins>
#include <QRectF>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCPAbstractPlottable;
class QCustomPlot;

// Ink over the frame, on a grid of small cells: each cell keeps the heaviest
// weight of what passes through it, and a rectangle's ink is the sum over
// the cells it touches.
class InkMap {
public:
    InkMap() = default;
    InkMap(const QRectF& frame, double cell);  // px
    void addPolyline(const QVector<QPointF>& points, long weight);
    void addDisc(QPointF centre, double radius, long weight);
    // A filled area: ink in the share below, not in the weights.
    void addFill(const QVector<QPointF>& polygon);
    // After the last addition, before inkIn.
    void finish();
    long inkIn(const QRectF& r) const;
    // The share of the inked cells that lie under `r`, 0 to 1.
    double shareIn(const QRectF& r) const;

private:
    void mark(QPointF p, long weight);
    template <class T>
    T sumIn(const std::vector<T>& sums, const QRectF& r) const;
    QRectF frame_;
    double cell_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<long> cells_;            // [row * cols_ + col]
    std::vector<unsigned char> filled_;  // [row * cols_ + col]
    std::vector<long> sums_;             // summed-area table, (rows_ + 1) x (cols_ + 1)
    std::vector<int> inkedSums_;         // the same of the cells with any ink
};

class ChartBoxes : public QObject {
    Q_OBJECT
public:
    // The plot's one placer, made on first use; the plot owns it.
    static ChartBoxes* of(QCustomPlot* plot);

    // Weights of ink: a box over one cell of the run's curve costs more than
    // over the whole of every other curve.
    static constexpr long RunInk = 1'000'000;
    static constexpr long MarkerInk = 1'000;  // a curve of point markers alone
    static constexpr long OtherInk = 1;

    // Inside: the least covered place in the frame; Auto: the same where it
    // hides at most MaxHiddenShare of the chart's ink, else outside; Right
    // and Below: outside the frame on that side.
    enum class Stand { Inside, Auto, Right, Below };
    static constexpr double MaxHiddenShare = 0.02;

    struct Box {
        // The box's size, widget px; nothing while it is hidden.
        std::function<std::optional<QSizeF>()> size;
        // Moves the box to the rectangle chosen, widget px.
        std::function<void(const QRectF&)> put;
        // Its own first choices, in order, before the general candidates.
        std::function<std::vector<QRectF>(const QRectF& frame, QSizeF size)> preferred;
        // Draws the box at a smaller size, level 0 (as it is) to ShrinkLevels - 1;
        // nothing keeps it at its size.
        std::function<void(int level)> shrink;
        // Where it stands; nothing: inside the frame.
        std::function<Stand()> stand;
        // Its size laid along a side outside the frame, within `room` px (the
        // frame's height on the right, its width below); it keeps that
        // arrangement until `size` is asked again.
        std::function<QSizeF(Stand side, double room)> outsideSize;
    };
    // The text scale of each shrink level: the boxes shrink together, one
    // level at a time, only while some of them has no place clear of the
    // others; never below a size still read on a slide from the back row.
    static constexpr int ShrinkLevels = 4;
    static constexpr double shrinkScale(int level) { return 1.0 - 0.1 * level; }
    // A box placed at every layout, after those of lower rank; the id takes it out.
    int add(int rank, Box box);
    void remove(int id);

    // Curves drawn as the run's own (their ink weighs RunInk).
    void setRunCurves(const std::vector<QCPAbstractPlottable*>& curves);

    // A place for a box of `size` now, for the current view: clear of the
    // placed boxes and of `keepClear` where it can be. `preferred` are tried
    // first and win ties.
    // `clear` tells whether it found such a place.
    QRectF placeNow(QSizeF size, const std::vector<QRectF>& preferred, const QRectF& keepClear = QRectF(),
                    bool* clear = nullptr);

    // Where the boxes were placed at the last layout, by id.
    std::map<int, QRectF> placed() const { return placed_; }

    // The ink under `r` in the current view, widget px.
    long inkIn(const QRectF& r);
    // The share of the chart's ink (curves, markers, areas) under `r`, 0 to 1.
    double hiddenShare(const QRectF& r);
    // The box that stands outside the frame, if any.
    std::optional<int> outside() const { return outside_; }

    // While it lives, the curves `hidden` keeps out of a drawing still count
    // as ink, so the boxes take the places they take with the curves drawn.
    class InkOfHidden {
    public:
        InkOfHidden(ChartBoxes* boxes, std::vector<QCPAbstractPlottable*> hidden);
        ~InkOfHidden();
        InkOfHidden(const InkOfHidden&) = delete;
        InkOfHidden& operator=(const InkOfHidden&) = delete;

    private:
        ChartBoxes* boxes_;
    };

    // Places every box that shows; every layout of the plot does.
    void place();

    // Every place the frame offers a box of `size`, edges first.
    static std::vector<QRectF> candidates(const QRectF& frame, QSizeF size);
    // Places of a box of `size` against each side of each of `obstacles`,
    // inside the frame: the gaps between boxes are narrower than the
    // general candidates' steps.
    static std::vector<QRectF> besides(const QRectF& frame, QSizeF size, const std::vector<QRectF>& obstacles);

signals:
    // After every layout's placing, before the plot draws.
    void placedAll();

private:
    explicit ChartBoxes(QCustomPlot* plot);
    const InkMap& ink();
    // With `freeEnough`, a place that hides at most MaxHiddenShare of the
    // ink where one exists; false in it where none does.
    QRectF choose(QSizeF size, std::vector<QRectF> options, const std::vector<QRectF>& avoid, const QRectF& keepClear,
                  bool* clear = nullptr, bool* freeEnough = nullptr);
    // Places every box at one shrink level; false while two of them overlap.
    // A box that may leave the frame and finds no place free enough in it
    // stops the placing and is named in `leaving`.
    bool placeAt(int level, std::optional<int>* leaving);
    // The box out of the frame on `side` (Auto: the side that costs the plot
    // less room); the plot laid out again without that room.
    void takeRoom(int id, Stand side);
    void giveBackRoom();
    void layOutAgain();
    // The box ids in the order of their rank.
    std::vector<int> ranked() const;

    QCustomPlot* plot_;
    struct Entry {
        int rank;
        Box box;
    };
    std::map<int, Entry> boxes_;
    int nextId_ = 0;
    std::map<int, QRectF> placed_;
    std::vector<QPointer<QCPAbstractPlottable>> runCurves_;
    InkMap ink_;
    QString inkKey_;  // the view the ink map was drawn for
    std::vector<QCPAbstractPlottable*> inkOfHidden_;
    std::optional<int> outside_;  // the box outside the frame
    QRectF outsideRect_;
    std::optional<QMargins> layoutMargins_;  // the plot layout's own, while room is taken from it
    bool placing_ = false;
};
