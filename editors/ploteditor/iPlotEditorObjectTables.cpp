// The plot editor's pages of the toolbars, legends, tables, axes, data views, data cursors,
// limits and labels, as tables: every control under its name, with its captions and items.

#include "editors/ploteditor/iPlotEditor_p.h"

#include <string>

namespace {

using Items = std::vector<std::string>;

// Format captions shared by the "Format" combo of every label-format page: AxisLabelFormats adds
// one per inner page, and AxisPage calls it three times for each axis letter. That gives six
// combos on the two axes pages. Editing this list changes all of them at once.
const Items kFormatStyles = {"Value", "Exponent", "Prefix", "Date/Time", "Price 32nds", "Thousands"};
// Items of the "Precision" combo on each label-format page. It sits beside the "Digits" up-down
// edit, whose upper limit AxisLabelFormats picks per part.
const Items kPrecisionStyles = {"Significant Digits", "Fixed Decimal Points"};
// Items of the "Date/Time" text combo on each label-format page. The strings are format patterns
// kept exactly as written, one item each.
const Items kDateTimeFormats = {"hh:nn:ss",
                                "hh:nn:ss.zzz",
                                "m/d hh:nn:ss",
                                "d mmm h:nn:ss am/pm",
                                "m/d/yy h:nn:ss am/pm",
                                "m/d/yyyy h:nn:ss am/pm"};
// Line style items shared by the data view's "Majors" and "Minors" combos. Each of the four custom
// grid line sheets built by DataViewGridLineCustom also uses them, so one edit changes six combos.
const Items kGridLineStyles = {"Solid", "Dash", "Dot"};

// ---------------------------------------------------------------------------------------------
// "Cursors", "Limits", "Labels"

std::vector<TiEditorControl> DataCursorPage()
{
    // Each argument below is a list of rows, and Join collects them into one table.
    // EditorObjectPage names the page's tab sheet, caption, list box, add and remove buttons, and
    // page control. The last name is repeated by EditorSheets so the three inner sheets hang on
    // that control. The General sheet appears in three separate Within blocks, so its rows are
    // listed in write order rather than grouped.
    return Join({
        EditorObjectPage("DataCursorTabSheet", "Cursors", "DataCursorListBox", "iDataCursorAddButton",
                         "DataCursorRemoveButton", "DataCursorPageControl"),
        EditorSheets("DataCursorPageControl", {{"DataCursorGeneralTabSheet", "General"},
                                               {"DataCursorChannelTabSheet", "Channel"},
                                               {"DataCursorHintTabSheet", "Hint"}}),
        // In the order the page writes them; each sheet keeps its own rows in its order.
        Within("DataCursorGeneralTabSheet",
               {
                   Edit("DataCursorNameEdit", "Name", At(0, 0, 2)).Binds("Name"),
                   CheckBox("DataCursorPopupEnabledCheckBox", "Popup Enabled", At(0, 1)).Binds("PopupEnabled"),
                   CheckBox("DataCursorSnapToDataPointCheckBox", "Snap To Point", At(1, 1)).Binds("SnapToDataPoint"),
                   ComboBox("DataCursorStyleComboBox", "Style", At(0, 2, 2),
                            {"Value XY", "Value X", "Value Y", "Delta X", "Delta Y", "Inverse Delta X"})
                       .WithWidth(115)
                       .Binds("Style"),
                   ColorPicker("DataCursorColorPicker", "Color", At(0, 3)).Binds("Color"),
                   CheckBox("DataCursorUseChannelColorCheckBox", "Use Channel Color", At(1, 3, 2))
                       .Binds("UseChannelColor"),
               }),
        Within(
            "DataCursorHintTabSheet",
            {
                Edit("DataCursorHintPositionEdit", "Position", At(0, 0)).Binds("HintPosition"),
                CheckBox("DataCursorHintShowCheckBox", "Show Hint", At(0, 1)).Binds("HintShow"),
                CheckBox("DataCursorHintHideOnReleaseCheckBox", "Hide On Release", At(0, 2)).Binds("HintHideOnRelease"),
                RadioGroup("DataCursorOrientationSideRadioGroup", "Side", At(1, 0, 1, 3), {"Bottom-Right", "Top-Left"})
                    .Binds("HintOrientationSide"),
            }),
        Within(
            "DataCursorGeneralTabSheet",
            {
                Edit("DataCursorPointer1PositionEdit", "Pointer 1", At(0, 4)).Binds("Pointer1Position"),
                Edit("DataCursorPointer2PositionEdit", "Pointer 2", At(1, 4)).Binds("Pointer2Position"),
                Edit("DataCursorPointerPenWidthEdit", "Pen Width", At(0, 5)).WithUpDown(1, 50).Binds("PointerPenWidth"),
            }),
        Within("DataCursorChannelTabSheet",
               {
                   ComboBox("DataCursorChannelNameComboBox", "Channel", At(0, 0, 2), {}).Binds("ChannelName"),
                   CheckBox("DataCursorChannelAllowAllCheckBox", "Allow All", At(0, 1)).Binds("ChannelAllowAll"),
                   CheckBox("DataCursorChannelShowAllInLegendCheckBox", "Show All In Legend", At(0, 2, 2))
                       .Binds("ChannelShowAllInLegend"),
               }),
        Within("DataCursorGeneralTabSheet",
               {FontPicker("DataCursorFontPicker", "Font", At(1, 5)).WithWidth(75).Binds("Font")}),
    });
}

// Builds the "Limits" page: a list with add and remove buttons over a page control that holds a
// single "General" sheet. All limit settings sit on that one sheet, in rows 0 to 6.
std::vector<TiEditorControl> LimitPage()
{
    // The fill and line style combos take their items from kBrushStyleItems and
    // kAnnotationPenStyleItems rather than from a list in this file. The two axis-name combos
    // start with empty item lists, and their captions are narrowed to 45 so they fit in the third
    // column.
    return Join({
        EditorObjectPage("LimitTabSheet", "Limits", "LimitListBox", "iLimitAddButton", "LimitRemoveButton",
                         "LimitPageControl"),
        EditorSheets("LimitPageControl", {{"LimitGeneralTabSheet", "General"}}),
        Within(
            "LimitGeneralTabSheet",
            {
                Edit("LimitNameEdit", "Name", At(0, 0, 2)),
                CheckBox("LimitVisibleCheckBox", "Visible", At(2, 0)),
                CheckBox("LimitUserCanMoveCheckBox", "User Can Move", At(0, 1)),
                CheckBox("LimitPopUpEnabledCheckBox", "Popup Enabled", At(1, 1)),
                CheckBox("LimitClipToAxesCheckBox", "Clip To Axes", At(2, 1)),
                Edit("LimitLayerEdit", "Layer", At(0, 2)),
                ColorPicker("LimitColorPicker", "Color", At(1, 2)),
                Edit("LimitLineWidthEdit", "Line Width", At(2, 2)),
                ComboBox("LimitStyleComboBox", "Style", At(0, 3, 2),
                         {"Line X", "Line Y", "Band X", "Band Y", "Poly Band X", "Poly Band Y"})
                    .WithWidth(100),
                ComboBox("LimitXAxisNameComboBox", "X-Axis", At(2, 3), {}).WithCaptionWidth(45),
                Edit("LimitLine1PositionEdit", "Line 1", At(0, 4)),
                Edit("LimitLine2PositionEdit", "Line 2", At(1, 4)),
                ComboBox("LimitYAxisNameComboBox", "Y-Axis", At(2, 4), {}).WithCaptionWidth(45),
                ComboBox("LimitFillStyleCombobox", "Fill Style", At(0, 5, 2), kBrushStyleItems).WithWidth(100),
                ComboBox("LimitLineStyleComboBox", "Line Style", At(0, 6, 2), kAnnotationPenStyleItems).WithWidth(105),
            }),
    });
}

// Builds the "Labels" page. As on the data cursor page, every row carries a Binds name.
std::vector<TiEditorControl> LabelPage()
{
    // The up-down limits keep the image list index in -1 to 2 and the image index in -1 to 255. A
    // caption width of 84 is used for the first-column rows, and 92 for the top and bottom margins
    // in the second column.
    return Join({
        EditorObjectPage("LabelsTabSheet", "Labels", "LabelListBox", "iLabelAddButton", "LabelRemoveButton",
                         "LabelPageControl"),
        EditorSheets("LabelPageControl", {{"LabelGeneralTabSheet", "General"}}),
        // In the order the page writes them.
        Within("LabelGeneralTabSheet",
               {
                   Edit("LabelNameEdit", "Name", At(0, 0, 2)).Binds("Name"),
                   CheckBox("LabelVisibleCheckBox", "Visible", At(2, 0)).Binds("Visible"),
                   // A one-line edit despite its name: a caption is one line of text.
                   Edit("LabelCaptionMemo", "Caption", At(0, 1, 3)).Binds("Caption"),
                   Edit("LabelMarginLeftEdit", "Left Margin", At(0, 2)).WithCaptionWidth(84).Binds("MarginLeft"),
                   Edit("LabelMarginTopEdit", "Top Margin", At(1, 2)).WithCaptionWidth(92).Binds("MarginTop"),
                   Edit("LabelMarginRightEdit", "Right Margin", At(0, 3)).WithCaptionWidth(84).Binds("MarginRight"),
                   Edit("LabelMarginBottomEdit", "Bottom Margin", At(1, 3)).WithCaptionWidth(92).Binds("MarginBottom"),
                   ComboBox("LabelAlignmentComboBox", "Alignment", At(0, 4, 2), {"Center", "Left", "Right"})
                       .WithCaptionWidth(84)
                       .WithWidth(90)
                       .Binds("Alignment"),
                   Edit("LabelImageListIndexEdit", "Image List", At(0, 5))
                       .WithCaptionWidth(84)
                       .WithUpDown(-1, 2)
                       .Binds("ImageListIndex"),
                   Edit("LabelImageIndexEdit", "Image", At(1, 5))
                       .WithCaptionWidth(84)
                       .WithUpDown(-1, 255)
                       .Binds("ImageIndex"),
                   FontPicker("LabelFontPicker", "Font", At(0, 6)).WithWidth(75).Binds("Font"),
               }),
    });
}

// ---------------------------------------------------------------------------------------------
// "X-Axes" and "Y-Axes": one table, by the letter of the kind

// The label formats of one of the "Labels" inner pages: "" for "(Default)", "Cursor", "Legend".
std::vector<TiEditorControl> AxisLabelFormats(const std::string& prefix, const std::string& part)
{
    // prefix is an axis stem such as "XAxis", and part is "", "Cursor" or "Legend". For prefix
    // "XAxis" and part "Cursor", p is "XAxisCursor".
    const std::string p = prefix + part;
    // The default page inserts "Label" into its shared row names, while the other pages use p
    // unchanged. For "XAxis", the format combo is "XAxisLabelFormatStyleComboBox" on the default
    // page and "XAxisCursorFormatStyleComboBox" on the Cursor page.
    const std::string label = part.empty() ? prefix + "Label" : p;
    // The rows that differ by part go in first, and the six shared rows are appended after them by
    // the loop below.
    std::vector<TiEditorControl> rows;
    // An empty part means the "(Default)" sheet. Only that sheet carries the label's visibility,
    // margin, font and rotation.
    if (part.empty()) {
        // Rotation is placed at (2,1), the same second argument as the format combo appended later
        // at (0,1,2), so it shares that row's third column.
        rows = {
            CheckBox(prefix + "LabelVisibleCheckBox", "Visible", At(0, 0)),
            Edit(prefix + "LabelMarginEdit", "Margin", At(1, 0)).WithCaptionWidth(50),
            FontPicker(prefix + "LabelsFontPicker", "Font", At(2, 0)).WithWidth(75),
            ComboBox(prefix + "LabelRotationComboBox", "Rotation", At(2, 1), {"0", "90", "180", "270"})
                .WithCaptionWidth(50),
        };
    } else {
        // The Cursor and Legend sheets instead get a "Use Default" check box and a "Copy Default"
        // button in row 0.
        rows = {
            CheckBox(p + "UseDefaultFormatCheckBox", "Use Default", At(0, 0)),
            Button(p + "CopyDefaultButton", "Copy Default", At(1, 0)).WithWidth(90),
        };
    }
    // The date/time combo name is built from p, so it never contains "Label". For "XAxis" it is
    // "XAxisDateTimeFormatComboBox" on the default page and "XAxisLegendDateTimeFormatComboBox" on
    // the Legend page.
    const std::string dateTime = part.empty() ? prefix + "DateTimeFormatComboBox" : p + "DateTimeFormatComboBox";
    // Only the Cursor page caps the "Digits" up-down at 20 digits. The "(Default)" and Legend
    // pages allow up to 1000.
    const int precisionMax = part == "Cursor" ? 20 : 1000;
    // The range-for iterates a temporary vector, which lives until the loop ends, so each element
    // can be moved into rows. Appending keeps the part-specific rows ahead of the shared ones.
    for (TiEditorControl& row : std::vector<TiEditorControl>{
             ComboBox(label + "FormatStyleComboBox", "Format", At(0, 1, 2), kFormatStyles).WithWidth(110),
             TextComboBox(dateTime, "Date/Time", At(0, 2, 2), kDateTimeFormats),
             ComboBox(label + "PrecisionStyleComboBox", "Precision", At(0, 3, 2), kPrecisionStyles).WithWidth(150),
             Edit(label + "PrecisionEdit", "Digits", At(2, 3)).WithCaptionWidth(50).WithUpDown(0, precisionMax),
             Edit(label + "MinLengthEdit", "Min Length", At(0, 4)),
             CheckBox(label + "MinLengthAutoAdjustCheckBox", "Auto Adjust", At(1, 4)),
         })
        rows.push_back(std::move(row));
    // Returns four rows for the default page and two for the others, plus the six shared rows: ten
    // rows or eight rows.
    return rows;
}

// Builds one axes page from a single letter, called with "X" and with "Y". Every control name and
// caption is derived from that letter, so the two pages always have the same layout.
std::vector<TiEditorControl> AxisPage(const std::string& letter)
{
    // For letter "Y", p is "YAxis", giving names such as "YAxisListBox" and
    // "YAxisGeneralTabSheet". The add button and the caption are built from the letter directly
    // instead, giving "YAxesAddButton" and "Y-Axes".
    const std::string p = letter + "Axis";
    // The Labels sheet holds only an inner page control, filled to its sheet with bounds 2, 2, -2,
    // -2. Its three sheets are declared under the same name, p + "LabelsPageControl". The two
    // strings must stay equal for the sheets to land on that control. Each sheet then receives the
    // rows AxisLabelFormats builds for its part.
    return Join({
        EditorObjectPage(letter + "AxesTabSheet", letter + "-Axes", p + "ListBox", letter + "AxesAddButton",
                         p + "RemoveButton", p + "PageControl"),
        EditorSheets(p + "PageControl", {{p + "GeneralTabSheet", "General"},
                                         {p + "TitleTabSheet", "Title"},
                                         {p + "LabelsTabSheet", "Labels"},
                                         {p + "TrackingTabSheet", "Tracking"},
                                         {p + "CursorTabSheet", "Cursor"},
                                         {p + "ScrollTabSheet", "Scroll"},
                                         {p + "ScaleTabSheet", "Scale"},
                                         {p + "CartesianTabSheet", "Cartesian"}}),
        Within(p + "GeneralTabSheet",
               {
                   Edit(p + "NameEdit", "Name", At(0, 0, 2)),
                   CheckBox(p + "VisibleCheckBox", "Visible", At(2, 0)),
                   CheckBox(p + "EnabledCheckBox", "Enabled", At(0, 1)),
                   CheckBox(p + "PopupEnabledCheckBox", "Popup Enabled", At(1, 1)),
                   CheckBox(p + "GridLinesVisibleCheckBox", "Grid Lines", At(2, 1)),
                   Edit(p + "LayerEdit", "Layer", At(0, 2)).WithCaptionWidth(50),
                   Edit(p + "StartPercentEdit", "Start %", At(1, 2)).WithCaptionWidth(50),
                   Edit(p + "StopPercentEdit", "Stop %", At(2, 2)).WithCaptionWidth(50),
                   Edit(p + "MinEdit", "Min", At(0, 3)).WithCaptionWidth(50).WithConverter(),
                   Edit(p + "SpanEdit", "Span", At(1, 3)).WithCaptionWidth(50).WithConverter(),
                   CheckBox(p + "ReverseScaleCheckBox", "Reverse Scale", At(2, 3)),
                   Edit(p + "DesiredStartEdit", "Desired Start", At(0, 4, 2))
                       .WithCaptionWidth(110)
                       .WithWidth(100)
                       .WithConverter(),
                   Edit(p + "DesiredIncrementEdit", "Desired Increment", At(0, 5, 2))
                       .WithCaptionWidth(110)
                       .WithWidth(100)
                       .WithConverter(),
                   CheckBox(p + "RestoreValuesOnResumeCheckBox", "Restore On Resume", At(0, 6)),
                   CheckBox(p + "MasterUIInputCheckBox", "Master UI Input", At(1, 6)),
                   Edit(p + "InnerMarginEdit", "Inner Margin", At(0, 7)).WithUpDown(-1000, 1000),
                   Edit(p + "OuterMarginEdit", "Outer Margin", At(1, 7)).WithUpDown(-1000, 1000),
               }),
        Within(p + "TitleTabSheet",
               {
                   Edit(p + "TitleTextEdit", "Title", At(0, 0, 2)),
                   Edit(p + "TitleMarginEdit", "Margin", At(0, 1)),
                   CheckBox(p + "TitleShowCheckBox", "Show Title", At(1, 1)),
                   CheckBox(p + "TitleRotatedCheckBox", "Rotated", At(2, 1)),
                   FontPicker(p + "TitleFontPicker", "Font", At(0, 2)).WithWidth(75),
               }),
        Within(p + "LabelsTabSheet", {PageControl(p + "LabelsPageControl").WithBounds(2, 2, -2, -2)}),
        EditorSheets(p + "LabelsPageControl", {{p + "LabelsDefaultTabSheet", "(Default)"},
                                               {p + "LabelsCursorTabSheet", "Cursor"},
                                               {p + "LabelsLegendTabSheet", "Legend"}}),
        Within(p + "LabelsDefaultTabSheet", AxisLabelFormats(p, "")),
        Within(p + "LabelsCursorTabSheet", AxisLabelFormats(p, "Cursor")),
        Within(p + "LabelsLegendTabSheet", AxisLabelFormats(p, "Legend")),
        Within(
            p + "TrackingTabSheet",
            {
                CheckBox(p + "TrackingEnabledCheckBox", "Enabled", At(0, 0)),
                ComboBox(p + "TrackingStyleComboBox", "Style", At(0, 1, 2),
                         {"Scale Min & Max", "Scale Max", "Scale Min", "Scroll Smooth", "Scroll Page",
                          "Expand Collapse", "Expand Collapse Fast", "Expand Min & Max"})
                    .WithWidth(155),
                ComboBox(p + "TrackingIncrementStyleComboBox", "Increment", At(0, 2, 2), {"Minimum", "Major", "Minor"})
                    .WithWidth(100),
                ComboBox(p + "TrackingAlignFirstStyleComboBox", "Align First", At(0, 3, 2),
                         {"Min", "Max", "Auto", "None"})
                    .WithWidth(100),
                Edit(p + "TrackingScrollCompressMaxEdit", "Compress Max", At(0, 4)).WithCaptionWidth(96),
                Edit(p + "TrackingSpanMinimumEdit", "Span Minimum", At(1, 4)).WithCaptionWidth(96),
                Edit(p + "TrackingMaxMarginEdit", "Max Margin", At(0, 5)).WithCaptionWidth(96),
                Edit(p + "TrackingMinMarginEdit", "Min Margin", At(1, 5)).WithCaptionWidth(96),
            }),
        Within(p + "CursorTabSheet", {Edit(p + "CursorScalerEdit", "Scaler", At(0, 0))}),
        Within(p + "ScrollTabSheet",
               {
                   CheckBox(p + "ScrollMinMaxEnabledCheckBox", "Enabled", At(0, 0)),
                   Edit(p + "ScrollMinEdit", "Min", At(0, 1)),
                   Edit(p + "ScrollMaxEdit", "Max", At(0, 2)),
               }),
        Within(p + "ScaleTabSheet",
               {
                   CheckBox(p + "ScaleLinesShowCheckBox", "Show Lines", At(0, 0)),
                   ColorPicker(p + "ScaleLinesColorPicker", "Line Color", At(1, 0)),
                   Edit(p + "MajorLengthEdit", "Major Length", At(0, 1)).WithCaptionWidth(84).WithUpDown(0, 1000),
                   Edit(p + "MinorLengthEdit", "Minor Length", At(1, 1)).WithCaptionWidth(84).WithUpDown(0, 1000),
                   Edit(p + "MinorCountEdit", "Minor Count", At(2, 1)).WithCaptionWidth(84),
                   Edit(p + "StackingEndsMarginEdit", "Ends Margin", At(0, 2)).WithCaptionWidth(84),
                   CheckBox(p + "ForceStackingCheckBox", "Force Stacking", At(1, 2)),
                   Edit(p + "LabelSeparationEdit", "Separation", At(2, 2)).WithCaptionWidth(84),
                   RadioGroup(p + "ScaleTypeRadioGroup", "Scale Type", At(0, 3, 1, 3), {"Linear", "Log10"}),
               }),
        Within(p + "CartesianTabSheet",
               {
                   ComboBox(p + "CartesianStyleComboBox", "Style", At(0, 0, 2), {"None", "Master", "Child"})
                       .WithCaptionWidth(96)
                       .WithWidth(90),
                   ComboBox(p + "CartesianChildRefAxisNameComboBox", "Child Ref Axis", At(0, 1, 2), {})
                       .WithCaptionWidth(96),
                   Edit(p + "CartesianChildRefValueEdit", "Child Ref Value", At(0, 2, 2))
                       .WithCaptionWidth(96)
                       .WithWidth(100)
                       .WithConverter(),
                   ComboBox(p + "AlignRefAxisNameComboBox", "Align Ref Axis", At(0, 3, 2), {}).WithCaptionWidth(96),
               }),
    });
}

// ---------------------------------------------------------------------------------------------
// "Legend", "Tables", "ToolBar", "Data View"

std::vector<TiEditorControl> LegendWrap(const std::string& part, const std::string& caption, int col)
{
    // part is "Col" or "Row", so names come out as "LegendWrapColDesiredCountEdit" or
    // "LegendWrapRowDesiredCountEdit".
    const std::string p = "LegendWrap" + part;
    // The group box is both a row on the Wrap sheet and the parent that the next Within block
    // fills by name.
    const std::string group = p + "GroupBox";
    // The group is placed on "LegendWrapTabSheet", which LegendPage declares as its "Wrap" sheet.
    // With col 0 for columns and 1 for rows, the two groups sit side by side, each at (col,0,1,6).
    // Both up-down edits are limited to 1 to 1000.
    return Join({
        Within("LegendWrapTabSheet", {Group(group, caption, At(col, 0, 1, 6))}),
        Within(group,
               {
                   Edit(p + "DesiredCountEdit", "Desired Count", At(0, 0)).WithCaptionWidth(96).WithUpDown(1, 1000),
                   CheckBox(p + "AutoCountEnabledCheckBox", "Auto Count", At(0, 1)),
                   Edit(p + "AutoCountMaxEdit", "Auto Count Max", At(0, 2)).WithCaptionWidth(96).WithUpDown(1, 1000),
                   Edit(p + "SpacingMinEdit", "Spacing Min", At(0, 3)).WithCaptionWidth(96),
                   CheckBox(p + "SpacingAutoCheckBox", "Auto Spacing", At(0, 4)),
               }),
    });
}

// Builds the single-object "Legend" page with General, Columns and Wrap sheets. The margins live
// in a group box on the General sheet, and the Wrap sheet is filled by two LegendWrap calls.
std::vector<TiEditorControl> LegendPage()
{
    // EditorSingleObjectPage gets the list sheet, list box and name edit in place of add and
    // remove buttons. "LegendMarginGroupBox" is first placed on the General sheet at (0,1,1,5),
    // and its four edits are then added by the Within block that names it. The other General rows
    // therefore start at column 1 in rows 1 to 6.
    return Join({
        EditorSingleObjectPage("LegendTabSheet", "Legend", "LegendPageControl",
                               {Sheet("LegendGeneralTabSheet", "General"), Sheet("LegendColumnsTabSheet", "Columns"),
                                Sheet("LegendWrapTabSheet", "Wrap")},
                               "LegendListTabSheet", "LegendListBox", "LegendNameEdit"),
        Within("LegendGeneralTabSheet",
               {
                   CheckBox("LegendVisibleCheckbox", "Visible", At(0, 0)),
                   CheckBox("LegendEnabledCheckbox", "Enabled", At(1, 0)),
                   CheckBox("LegendPopupEnabledCheckbox", "Popup Enabled", At(2, 0)),
                   Group("LegendMarginGroupBox", "Margins", At(0, 1, 1, 5)),
                   Edit("LegendChannelNameMaxWidthEdit", "Name Max Width", At(1, 1)).WithCaptionWidth(100),
                   ComboBox("LegendChannelNameColorStyleComboBox", "Name Color", At(1, 2, 2),
                            {"Font", "ChannelColor", "XAxisFontColor ", "YAxisFontColor"})
                       .WithWidth(120),
                   Edit("LegendLineColumnWidthEdit", "Line Width", At(1, 3)),
                   Edit("LegendLineColumnHeightEdit", "Line Height", At(2, 3)),
                   Edit("LegendColumnSpacingEdit", "Column Spacing", At(1, 4)).WithCaptionWidth(100),
                   CheckBox("LegendColumnTitlesVisibleCheckbox", "Column Titles", At(2, 4)),
                   CheckBox("LegendBackGroundTransparentCheckBox", "Transparent", At(1, 5)),
                   ColorPicker("LegendBackgroundColorPicker", "Background", At(2, 5)),
                   ColorPicker("LegendSelectedItemColorPicker", "Selected Item", At(1, 6)).WithCaptionWidth(100),
                   FontPicker("LegendFontPicker", "Font", At(0, 7)).WithWidth(100),
                   FontPicker("LegendSelectedItemFontPicker", "Selected Font", At(1, 7)).WithWidth(100),
                   FontPicker("LegendColumnTitlesFontPicker", "Titles Font", At(2, 7)).WithWidth(100),
               }),
        Within("LegendMarginGroupBox",
               {
                   Edit("LegendTopMarginEdit", "Top", At(0, 0)).WithWidth(60),
                   Edit("LegendBottomMarginEdit", "Bottom", At(0, 1)).WithWidth(60),
                   Edit("LegendLeftMarginEdit", "Left", At(0, 2)).WithWidth(60),
                   Edit("LegendRightMarginEdit", "Right", At(0, 3)).WithWidth(60),
               }),
        Within("LegendColumnsTabSheet",
               {
                   CheckBox("LegendShowLineCheckbox", "Line", At(0, 0)),
                   CheckBox("LegendShowMarkerCheckbox", "Marker", At(1, 0)),
                   CheckBox("LegendShowXAxisTitleCheckbox", "X-Axis Title", At(0, 1)),
                   CheckBox("LegendShowYAxisTitleCheckbox", "Y-Axis Title", At(1, 1)),
                   CheckBox("LegendShowXValueCheckbox", "X Value", At(0, 2)),
                   CheckBox("LegendShowYValueCheckbox", "Y Value", At(1, 2)),
                   CheckBox("LegendShowYMaxCheckbox", "Y Max", At(0, 3)),
                   CheckBox("LegendShowYMinCheckbox", "Y Min", At(1, 3)),
                   CheckBox("LegendShowYMeanCheckbox", "Y Mean", At(2, 3)),
               }),
        LegendWrap("Col", "Columns", 0),
        LegendWrap("Row", "Rows", 1),
    });
}

// Builds the "Tables" page: a list with add and remove buttons over General, Grid and Layout
// sheets.
std::vector<TiEditorControl> TablePage()
{
    // Second-column margin and spacing edits widen their caption to 92. "Rows Max" in the third
    // column narrows it to 60.
    return Join({
        EditorObjectPage("TablesTabSheet", "Tables", "TableListBox", "iTableAddButton", "TableRemoveButton",
                         "TablePageControl"),
        EditorSheets(
            "TablePageControl",
            {{"TableGeneralTabSheet", "General"}, {"TableGridTabSheet", "Grid"}, {"TableLayoutTabSheet", "Layout"}}),
        Within("TableGeneralTabSheet",
               {
                   Edit("TableNameEdit", "Name", At(0, 0, 2)),
                   CheckBox("TableVisibleCheckbox", "Visible", At(2, 0)),
                   CheckBox("TableEnabledCheckbox", "Enabled", At(0, 1)),
                   CheckBox("TablePopupEnabledCheckbox", "Popup Enabled", At(1, 1)),
                   CheckBox("TableColumnTitlesVisibleCheckBox", "Column Titles", At(2, 1)),
                   Edit("TableTopMarginEdit", "Top Margin", At(0, 2)),
                   Edit("TableBottomMarginEdit", "Bottom Margin", At(1, 2)).WithCaptionWidth(92),
                   Edit("TableLeftMarginEdit", "Left Margin", At(0, 3)),
                   Edit("TableRightMarginEdit", "Right Margin", At(1, 3)).WithCaptionWidth(92),
                   Edit("TableColumnSpacingEdit", "Col Spacing", At(0, 4)),
                   Edit("TableRowSpacingEdit", "Row Spacing", At(1, 4)).WithCaptionWidth(92),
                   Edit("TableRowsMaxEdit", "Rows Max", At(2, 4)).WithCaptionWidth(60),
                   FontPicker("TableDataFontPicker", "Data Font", At(0, 5)).WithWidth(90),
                   FontPicker("TableColumnTitlesFontPicker", "Titles Font", At(1, 5)).WithWidth(90),
               }),
        Within("TableGridTabSheet",
               {
                   CheckBox("TableGridLinesShowCheckBox", "Show Lines", At(0, 0)),
                   ColorPicker("TableGridLinesColorPicker", "Line Color", At(1, 0)),
                   CheckBox("TableGridBackGroundTransparentCheckBox", "Transparent", At(0, 1)),
                   ColorPicker("TableGridBackgroundColorPicker", "Background", At(1, 1)),
               }),
        Within("TableLayoutTabSheet",
               {
                   Edit("TableStartPercentEdit", "Start %", At(0, 0)),
                   Edit("TableStopPercentEdit", "Stop %", At(0, 1)),
               }),
    });
}

// Builds the single-object "ToolBar" page. Its twelve "Show Button" check boxes are generated from
// kShow rather than written out one by one.
std::vector<TiEditorControl> ToolBarPage()
{
    // Pairs the property part of a check box name with the caption shown beside it.
    struct Show {
        // Spliced between "ToolBar" and "CheckBox"; for example, "ShowPauseButton" gives
        // "ToolBarShowPauseButtonCheckBox".
        const char* Property;
        // The text shown beside the check box.
        const char* Caption;
    };
    // Static, so the table is built once and reused on later calls. Entry order sets grid
    // position: the loop places entries left to right, four per row.
    static const Show kShow[] = {
        {"ShowResumeButton", "Resume"},       {"ShowPauseButton", "Pause"},
        {"ShowAxesModeButtons", "Axes Mode"}, {"ShowZoomInOutButtons", "Zoom In/Out"},
        {"ShowSelectButton", "Select"},       {"ShowZoomBoxButton", "Zoom Box"},
        {"ShowCursorButton", "Cursor"},       {"ShowEditButton", "Edit"},
        {"ShowCopyButton", "Copy"},           {"ShowSaveButton", "Save"},
        {"ShowPrintButton", "Print"},         {"ShowPreviewButton", "Preview"},
    };
    // Filled before the page is joined, then moved into the group box's Within block at the end.
    std::vector<TiEditorControl> buttons;
    // Entry i goes to At(i % 4, i / 4). Entry 5 ("Zoom Box") lands at (1,1), and the twelfth entry
    // at (3,2), so the first argument stays within the group's four columns. The std::string start
    // is needed because adding "ToolBar" to a const char* would add two pointers, which is
    // ill-formed.
    for (int i = 0; i < int(std::size(kShow)); ++i)
        buttons.push_back(
            CheckBox(std::string("ToolBar") + kShow[i].Property + "CheckBox", kShow[i].Caption, At(i % 4, i / 4)));
    // The group box is placed at (0,3,3,4) with four columns. It must be named identically in the
    // Within block that receives the generated check boxes.
    return Join({
        EditorSingleObjectPage("ToolBarTabSheet", "ToolBar", "ToolBarPageControl",
                               {Sheet("ToolBarGeneralTabSheet", "General")}, "ToolBarListTabSheet", "ToolBarListBox",
                               "ToolBarNameEdit"),
        Within("ToolBarGeneralTabSheet",
               {
                   CheckBox("ToolBarVisibleCheckBox", "Visible", At(0, 0)),
                   CheckBox("ToolBarEnabledCheckBox", "Enabled", At(1, 0)),
                   CheckBox("ToolBarPopupEnabledCheckBox", "Popup Enabled", At(2, 0)),
                   CheckBox("ToolBarFlatBorderCheckBox", "Flat Border", At(0, 1)),
                   CheckBox("ToolBarFlatButtonsCheckBox", "Flat Buttons", At(1, 1)),
                   CheckBox("ToolBarSmallButtonsCheckBox", "Small Buttons", At(2, 1)),
                   Edit("ToolBarZoomInOutFactorEdit", "Zoom Factor", At(0, 2)).WithWidth(60),
                   Group("ToolBarShowButtonGroupBox", "Show Button", At(0, 3, 3, 4)).WithColumns(4),
               }),
        Within("ToolBarShowButtonGroupBox", std::move(buttons)),
    });
}

// The custom look of one kind of grid line ("XMajor" ...) on its inner page.
std::vector<TiEditorControl> DataViewGridLineCustom(const std::string& kind, const std::string& sheet)
{
    // kind is one of "XMajor", "XMinor", "YMajor" or "YMinor". For "XMinor", names come out as
    // "DataViewGridLineXMinorWidthEdit" and similar.
    const std::string p = "DataViewGridLine" + kind;
    // All four controls share the second argument 0 and take columns 0 to 3. This matches the four
    // columns DataViewPage gives each custom sheet.
    return Within(sheet, {
                             CheckBox(p + "CustomCheckBox", "Custom", At(0, 0)),
                             ColorPicker(p + "ColorColorPicker", "Color", At(1, 0)).WithCaptionWidth(50),
                             Edit(p + "WidthEdit", "Width", At(2, 0)).WithCaptionWidth(50),
                             ComboBox(p + "StyleComboBox", "Style", At(3, 0), kGridLineStyles).WithCaptionWidth(50),
                         });
}

// Builds the single-object "Data View" page. Its "Grid Lines" sheet holds both shared line
// settings and an inner page control with one custom sheet per kind of grid line.
std::vector<TiEditorControl> DataViewPage()
{
    // One list serves both the mouse and the wheel axes-control combos.
    const Items axesControlStyles = {"X-Axis", "Y-Axis", "Both", "None"};
    // The Grid Lines sheet has four columns for its rows 0 to 2. The inner page control's top is
    // three row heights below the margin, which leaves those three rows above it. Its four sheets
    // are given four columns each and must use the sheet names passed to DataViewGridLineCustom
    // below.
    return Join({
        EditorSingleObjectPage("DataViewTabSheet", "Data View", "DataViewPageControl",
                               {Sheet("DataViewGeneralTabSheet", "General"),
                                Sheet("DataViewGridLinesTabSheet", "Grid Lines").WithColumns(4)},
                               "DataViewListTabSheet", "DataViewListBox", "DataViewNameEdit"),
        Within(
            "DataViewGeneralTabSheet",
            {
                CheckBox("DataViewEnabledCheckBox", "Enabled", At(0, 0)),
                CheckBox("DataViewPopupEnabledCheckBox", "Popup Enabled", At(1, 0)),
                Edit("DataViewLayerEdit", "Layer", At(2, 0)).WithWidth(60),
                CheckBox("DataViewBackGroundTransparentCheckBox", "Transparent", At(0, 1)),
                ColorPicker("DataViewBackgroundColorPicker", "Background", At(1, 1)).WithWidth(60),
                CheckBox("DataViewGridShow", "Show Grid", At(0, 2)),
                ComboBox("DataViewGridXAxisNameComboBox", "Grid X-Axis", At(0, 3, 2), {}).WithWidth(150),
                ComboBox("DataViewGridYAxisNameComboBox", "Grid Y-Axis", At(0, 4, 2), {}).WithWidth(150),
                CheckBox("DataViewAxesControlEnabledCheckBox", "Axes Control", At(0, 5)),
                CheckBox("DataViewAxesControlAllowInSelectModeCheckBox", "In Select Mode", At(1, 5)),
                ComboBox("DataViewAxesControlMouseStyleComboBox", "Mouse", At(0, 6), axesControlStyles).WithWidth(80),
                ComboBox("DataViewAxesControlWheelStyleComboBox", "Wheel", At(1, 6), axesControlStyles).WithWidth(80),
            }),
        Within("DataViewGridLinesTabSheet",
               {
                   ColorPicker("DataViewGridLineColorPicker", "Color", At(0, 0)).WithCaptionWidth(50),
                   ComboBox("DataViewGridLineMajorStyleComboBox", "Majors", At(1, 0), kGridLineStyles)
                       .WithCaptionWidth(50),
                   ComboBox("DataViewGridLineMinorStyleComboBox", "Minors", At(2, 0), kGridLineStyles)
                       .WithCaptionWidth(50),
                   CheckBox("DataViewGridLineShowLeft", "Left", At(0, 1)),
                   CheckBox("DataViewGridLineShowRight", "Right", At(1, 1)),
                   CheckBox("DataViewGridLineShowTop", "Top", At(2, 1)),
                   CheckBox("DataViewGridLineShowBottom", "Bottom", At(3, 1)),
                   CheckBox("DataViewGridLineShowXMajorsCheckBox", "X Majors", At(0, 2)),
                   CheckBox("DataViewGridLineShowXMinorsCheckBox", "X Minors", At(1, 2)),
                   CheckBox("DataViewGridLineShowYMajorsCheckBox", "Y Majors", At(2, 2)),
                   CheckBox("DataViewGridLineShowYMinorsCheckBox", "Y Minors", At(3, 2)),
                   PageControl("DataViewGridLinesCustomPageControl")
                       .WithBounds(kEditorMargin, kEditorMargin + 3 * kEditorRowHeight, -kEditorMargin, -4),
               }),
        Within("DataViewGridLinesCustomPageControl",
               {Sheet("DataViewGridLinesXMajorsTabSheet", "X-Majors").WithColumns(4),
                Sheet("DataViewGridLinesXMinorsTabSheet", "X-Minors").WithColumns(4),
                Sheet("DataViewGridLinesYMajorsTabSheet", "Y-Majors").WithColumns(4),
                Sheet("DataViewGridLinesYMinorsTabSheet", "Y-Minors").WithColumns(4)}),
        DataViewGridLineCustom("XMajor", "DataViewGridLinesXMajorsTabSheet"),
        DataViewGridLineCustom("XMinor", "DataViewGridLinesXMinorsTabSheet"),
        DataViewGridLineCustom("YMajor", "DataViewGridLinesYMajorsTabSheet"),
        DataViewGridLineCustom("YMinor", "DataViewGridLinesYMinorsTabSheet"),
    });
}

}  // namespace

// In the order of the form's pages.
std::vector<TiEditorControl> PlotEditorObjectPages()
{
    // The only function outside the anonymous namespace. AxisPage is called twice, for "X" and
    // "Y", and every other builder once, so nine page tables are joined into the one vector this
    // returns.
    return Join({
        DataCursorPage(),
        LimitPage(),
        LabelPage(),
        AxisPage("X"),
        AxisPage("Y"),
        LegendPage(),
        TablePage(),
        ToolBarPage(),
        DataViewPage(),
    });
}
