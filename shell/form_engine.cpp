/*
 * Walks the user through a table of numeric fields page by page and keeps the values in the
 * caller's storage. run_form builds a FormRun for one call; its loop performs one step at a time,
 * and each step picks the next through go(), so page_, field_ and step_ hold the whole position of
 * the walk. Drawing a page leads to checking its stored values, checking leads to editing, and
 * editing leads to a neighbouring field, another page or the end. stored_ runs parallel to
 * layout.fields and belongs to the caller, while shown_ tracks only what stands on the page now
 * drawn.
 */
#include "shell/form_engine.h"

#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "platform/colours.h"
#include "shell/field_edit.h"
#include "shell/field_editor.h"

namespace km {

std::optional<std::size_t> FormLayout::index_of(int number) const {
  for (std::size_t k = 0; k < fields.size(); ++k)
    if (fields[k].number == number) return k;
  return std::nullopt;
}

// Both ends of a page count as inside it; a field on no page falls back to page 0.
std::size_t FormLayout::page_of(std::size_t field) const {
  for (std::size_t p = 0; p < pages.size(); ++p)
    if (field >= pages[p].first && field <= pages[p].last) return p;
  return 0;
}

std::vector<FormPage> numbered_pages(const std::vector<FormField>& fields) {
  std::vector<FormPage> pages;
  if (fields.empty()) return pages;
  // Appended piece by piece here and below: GCC 12 warns wrongly
  // (-Wrestrict) about a literal added to a temporary string.
  const std::string of = std::string(1, '/').append(std::to_string(fields.back().page));
  // A page opens whenever the number changes, and its last index grows with each field: page
  // numbers 1, 1, 2 give "СТР. 1/2" for fields 0 to 1 and "СТР. 2/2" for field 2. Rows of one page
  // must therefore stand together in the table.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k == 0 || fields[k].page != fields[k - 1].page) {
      FormPage p;
      p.caption = "СТР. "_cp.str();
      p.caption += std::to_string(fields[k].page);
      p.caption += of;
      p.first = k;
      pages.push_back(p);
    }
    pages.back().last = k;
  }
  return pages;
}

void reset_fields(std::span<StoredField> stored) {
  for (StoredField& f : stored) f = StoredField{};
}

std::string value_column_text(float value) { return significant(value, 5); }

void clear_help_box(Painter& g) {
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(295, 345, 595, 410);
}

namespace {

void small_text(Painter& g, const PlacedText& t) {
  g.settextstyle(kSmallText);
  g.setcolor(t.colour);
  g.outtextxy(t.x, t.y, t.text);
}

// One pass of a form: the current page and field, and the next step.
class FormRun {
 public:
  FormRun(App& app, const FormLayout& layout, std::span<StoredField> stored)
      : app_(app), g_(app.g), layout_(layout), stored_(stored), shown_(layout.fields.size(), false) {}

  void run(int start_field) {
    const auto start = layout_.index_of(start_field);
    if (start) {
      page_ = layout_.page_of(*start);
      draw_page_frame();
      for (std::size_t k = page().first; k <= page().last; ++k)
        if (stored_[k].ever_accepted) write_value(k);
      // Goes straight to the requested field, past check() and end_of_page(), which could choose
      // another one.
      step_ = Step::Edit;
      field_ = *start;
    } else {
      page_ = 0;
      step_ = Step::DrawPage;
    }
    while (step_ != Step::Done) {
      switch (step_) {
        case Step::DrawPage: draw_page(); break;
        case Step::Check: check(); break;
        case Step::EndOfPage: end_of_page(); break;
        case Step::Edit: edit(); break;
        case Step::Done: break;
      }
    }
    if (layout_.finish_fill) {
      const FormRect& r = *layout_.finish_fill;
      g_.solid_bar(r.left, r.top, r.right, r.bottom, colours::kGrey);
    }
  }

 private:
  enum class Step { DrawPage, Check, EndOfPage, Edit, Done };

  const FormPage& page() const { return layout_.pages[page_]; }
  bool last_page() const { return page_ + 1 == layout_.pages.size(); }
  // A form without such a flag counts as not completed.
  int completed() const { return layout_.completed ? app_.state.*layout_.completed : 0; }

  void go(Step step, std::size_t field) {
    step_ = step;
    field_ = field;
  }

  void draw_page_frame() {
    // The first bar below wipes the value column too, so no value counts as shown any more.
    shown_.assign(shown_.size(), false);
    g_.solid_bar(290, 100, 609, 330, colours::kGrey);
    g_.solid_bar(455, 79, 510, 92, colours::kGrey);
    if (!page().caption.empty()) small_text(g_, {page().caption, 460, 83});
    for (const PlacedText& t : page().extra_text) small_text(g_, t);
    for (std::size_t k = page().first; k <= page().last; ++k)
      for (const PlacedText& t : layout_.fields[k].label) small_text(g_, t);
  }

  void draw_page() {
    draw_page_frame();
    go(Step::Check, page().first);
  }

  void write_value(std::size_t k) {
    const FormField& f = layout_.fields[k];
    g_.settextstyle(kBitmapText);
    g_.setcolor(colours::kText);
    g_.outtextxy(f.value_x(), f.value_y(), value_column_text(stored_[k].value));
    g_.settextstyle(kSmallText);
    shown_[k] = true;
  }

  // A field never visited is edited; any other has its value written and
  // the walk goes on while the next field has been visited.
  void check() {
    const std::size_t k = field_;
    if (stored_[k].accepted_in_pass == 0 && stored_[k].ever_accepted == 0) return go(Step::Edit, k);
    write_value(k);
    if (k == page().last) return go(Step::EndOfPage, k);
    // With fields 0 and 1 accepted and 2 not, both values are written and editing starts again at
    // 0, from where Enter leads on to 2.
    if (stored_[k + 1].ever_accepted == 0) return go(Step::Edit, page().first);
    go(Step::Check, k + 1);
  }

  void end_of_page() {
    const std::size_t first = page().first, last = page().last;
    if (last_page()) {
      // A field accepted earlier but not in this pass, or a completed calculation, means the
      // values are being gone through again, so editing begins at the top of the page; otherwise
      // it resumes at the last field.
      const bool restart =
          (stored_[first].ever_accepted == 1 && stored_[first].accepted_in_pass == 0) || completed() == 1;
      return go(Step::Edit, restart ? first : last);
    }
    const std::size_t next = last + 1;
    if ((stored_[next].ever_accepted == 1 && stored_[first].accepted_in_pass == 0) ||
        (completed() == 1 && stored_[next].accepted_in_pass == 1))
      return go(Step::Edit, first);
    // The following page has not been accepted in this pass, as after stepping back from it, so
    // editing resumes at the field just before it.
    if (stored_[next].accepted_in_pass == 0) return go(Step::Edit, last);
    // Reached when the next page's first field was accepted in this pass and completed() is not 1:
    // the walk moves on without editing here.
    ++page_;
    go(Step::DrawPage, next);
  }

  // The editor's result: a value, or nothing for the back marker.
  std::optional<float> run_editor(const FormField& f, float d) {
    // Each editor has its own back marker; turning both into nullopt lets edit() treat them alike.
    if (f.editor == EditorKind::Whole) {
      const std::int16_t v = edit_whole_field(app_, f.x, f.y, f.n, static_cast<std::int16_t>(d));
      if (v == kIntBackMarker) return std::nullopt;
      return static_cast<float>(v);
    }
    const float v = edit_decimal_field(app_, f.x, f.y, f.n, d);
    if (v == kFloatBackMarker) return std::nullopt;
    return v;
  }

  // Takes the typed text off the field and refuses like the editor does.
  void refuse(const FormField& f) {
    // The bar below takes a stored value off the screen as well; clearing the mark makes edit()
    // write it again on the next visit.
    shown_[field_] = false;
    // Covers cells 0 to n, the last one for the cursor behind a full text: x = 500 and n = 5 give
    // 508 to 556.
    g_.solid_bar(f.x + 8, f.y - 9, f.x + 8 * (f.n + 1) + 8, f.y, colours::kGrey);
    FieldEdit mark(app_, f.x, f.y, f.n);
    mark.refuse();
    mark.leave_settings();
  }

  void edit() {
    const std::size_t k = field_;
    const FormField& f = layout_.fields[k];
    StoredField& s = stored_[k];
    for (const PlacedText& t : f.help) small_text(g_, t);
    if (f.warning)
      for (const PlacedText& t : f.warning->lines) small_text(g_, t);
    // The value Enter would keep stands in the field, also where the walk
    // wrote none (the rates, a field after a gap in a case file).
    if (s.value != 0 && !shown_[k]) write_value(k);

    std::optional<float> value;
    for (;;) {
      // A refused value never reaches s.value, so the retry offers the last accepted one as its
      // default.
      value = run_editor(f, s.value);
      if (!value || f.accepts(*value)) break;
      refuse(f);
    }

    if (!value) {
      clear_help_box(g_);
      if (f.warning) {
        const FormRect& r = f.warning->erase;
        g_.solid_bar(r.left, r.top, r.right, r.bottom, colours::kGrey);
      }
      // Only the pass flag falls; ever_accepted stays, so check() still writes this value when the
      // walk comes by again.
      if (layout_.page_flags) s.accepted_in_pass = 0;
      if (k == 0) return go(Step::Edit, k);
      if (k == page().first) {
        // A page's first field other than field 0 has a page before it, so page_ stays valid. With
        // all values there and its first field accepted in this pass, end_of_page() then picks
        // that page's last field, because the flag was cleared above.
        --page_;
        return go(Step::DrawPage, page().first);
      }
      return go(Step::Edit, k - 1);
    }

    s.value = *value;
    shown_[k] = true;  // typed, or the value that stood there
    if (layout_.page_flags) s.accepted_in_pass = s.ever_accepted = 1;
    clear_help_box(g_);
    if (k != page().last) return go(Step::Edit, k + 1);
    if (last_page()) return go(Step::Done, k);
    ++page_;
    go(Step::DrawPage, k + 1);
  }

  App& app_;
  Painter& g_;
  const FormLayout& layout_;
  std::span<StoredField> stored_;
  std::size_t page_ = 0;
  std::size_t field_ = 0;
  Step step_ = Step::DrawPage;
  std::vector<bool> shown_;  // the field's value stands in its place on the page drawn
};

}  // namespace

void run_form(App& app, const FormLayout& layout, std::span<StoredField> stored, int start_field) {
  FormRun(app, layout, stored).run(start_field);
}

}  // namespace km
