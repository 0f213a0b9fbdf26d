// Numbers of the module's dialog templates, their controls and the string
// table. Read by the resource script (rirudir.rc) and usable from C++.
// Several dialogs reuse the same control numbers; each dialog's controls have
// names of their own.
#ifndef RIRUDIR_RESOURCES_RESOURCE_H
#define RIRUDIR_RESOURCES_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// ---------------------------------------------------------------------------
// Dialog templates

#define IDD_TABDATA 101        // series page (TabData)
#define IDD_GRAFON 8000        // main chart dialog (Grafon_dlg)
#define IDD_STR3 8002          // functions page (Str3_dlg)
#define IDD_GRAFON_PROP 8004   // settings page (Grafon_Prop_dlg)
#define IDD_OZNACZ 8006        // point marking dialog (Oznacz_dlg)
#define IDD_TABS_DATA 8007     // data page (TabsData_dlg)
#define IDD_MESSAGE_EDIT 8009  // text edit dialog (Message_Edit_dlg)

// ---------------------------------------------------------------------------
// Main chart dialog (8000)

#define IDC_GRAFON_DRAW_ALL 1       // hidden, disabled default button
#define IDC_GRAFON_CLOSE 2          // "Zamknij"
#define IDC_GRAFON_DRAW_FUNCTION 3  // hidden, disabled
#define IDC_GRAFON_TAB 8000         // tab control of the three pages

// ---------------------------------------------------------------------------
// Functions page (8002)

#define IDC_STR3_X_FORMULA 8053
#define IDC_STR3_Y_FORMULA 8054
#define IDC_STR3_FORMULA 8055
#define IDC_STR3_KIND 8067
#define IDC_STR3_RADIUS 8068
#define IDC_STR3_INSERT 8069
#define IDC_STR3_RADIUS_LABEL 8070
#define IDC_STR3_PARAM_A_LABEL 8071
#define IDC_STR3_PARAM_A 8072
#define IDC_STR3_PARAM_B 8073
#define IDC_STR3_PARAM_C 8074
#define IDC_STR3_PARAM_D 8075
#define IDC_STR3_PARAM_B_LABEL 8076
#define IDC_STR3_PARAM_C_LABEL 8077
#define IDC_STR3_PARAM_D_LABEL 8078
#define IDC_STR3_STEP_LABEL 8079
#define IDC_STR3_STEP 8080
#define IDC_STR3_RANGE_FROM 8081
#define IDC_STR3_RANGE_LABEL 8082
#define IDC_STR3_RANGE_TO 8083
#define IDC_STR3_SHIFT_X 8084
#define IDC_STR3_SHIFT_LABEL 8085
#define IDC_STR3_SHIFT_Y 8086
#define IDC_STR3_SERIES 8087

// ---------------------------------------------------------------------------
// Settings page (8004)

#define IDC_PROP_PROFILES 8004  // report list of the profile files
#define IDC_PROP_SAVE 8011
#define IDC_PROP_COLLAPSE_ALL 8012
#define IDC_PROP_EXPAND_ALL 8013
#define IDC_PROP_LOAD 8014
#define IDC_PROP_TREE 8081  // chart property tree

// ---------------------------------------------------------------------------
// Point marking dialog (8006)

#define IDC_OZNACZ_MARK 1   // default button: start a marking run
#define IDC_OZNACZ_CLOSE 2  // "Zamknij"
#define IDC_OZNACZ_PREFIX 8073
#define IDC_OZNACZ_PREFIX_LABEL 8074
#define IDC_OZNACZ_SUFFIX 8075
#define IDC_OZNACZ_SUFFIX_LABEL 8076
#define IDC_OZNACZ_START 8077
#define IDC_OZNACZ_START_LABEL 8078
#define IDC_OZNACZ_AUTONUMBER 8079
#define IDC_OZNACZ_PRECISION 8080
#define IDC_OZNACZ_PRECISION_LABEL 8081

// ---------------------------------------------------------------------------
// Data page (8007)

#define IDC_TABS_SERIES 8085  // tab control of the series pages
#define IDC_TABS_DRAW_ALL 8090
#define IDC_TABS_DRAW_SERIES 8098
#define IDC_TABS_LOG_SCALE 8100

// ---------------------------------------------------------------------------
// Text edit dialog (8009)

#define IDC_MESSAGE_VALUE 8101  // digits-only value box
#define IDC_MESSAGE_TEXT 8102   // read-only multi-line message

// ---------------------------------------------------------------------------
// Series page (101)

#define IDC_TABDATA_POINTS 8004  // points grid
#define IDC_TABDATA_COLUMN_SEPARATOR 8039
#define IDC_TABDATA_DECIMAL_SEPARATOR 8040
#define IDC_TABDATA_COLUMN_SEPARATOR_LABEL 8042
#define IDC_TABDATA_LOAD_FILE 8043
#define IDC_TABDATA_DECIMAL_SEPARATOR_LABEL 8044
#define IDC_TABDATA_CLEAR 8045
#define IDC_TABDATA_DELETE_ROWS 8046
#define IDC_TABDATA_RANDOM 8047
#define IDC_TABDATA_POINTS_GROUP 8049
#define IDC_TABDATA_DELETE_GROUP 8052
#define IDC_TABDATA_SAVE_FILE 8055
#define IDC_TABDATA_FILE_GROUP 8056
#define IDC_TABDATA_FROM_DRAWING 8059
#define IDC_TABDATA_COLOR 8097  // owner-drawn colour button
#define IDC_TABDATA_LAYER 8099

// ---------------------------------------------------------------------------
// String table

#define IDS_PRODUCT_CAPTION 1000  // window caption of the main dialogs, load banner
#define IDS_PROMPT_SELECT_ENTITY 1001
#define IDS_PROMPT_SECOND_POINT 1004
#define IDS_PROMPT_FIRST_POINT 1005
#define IDS_DRAW_WHOLE_CHART 1006
#define IDS_CLOSE 1007
#define IDS_PRECISION 1008
#define IDS_PROMPT_POINT 1009
#define IDS_CLOSE_MARKING 1010
#define IDS_YES 1013
#define IDS_NO 1014
#define IDS_RANDOM_POINTS 1015
#define IDS_PROMPT_SELECT_POINTS 1021
#define IDS_AXIS_X 7010
#define IDS_AXIS_Y 7011
#define IDS_DRAW 7012
#define IDS_AXIS_NAME 7013
#define IDS_COLOR 7014
#define IDS_LAYER 7015
#define IDS_RANGE_X 7016
#define IDS_UNIT_X 7021
#define IDS_UNIT_Y 7022
#define IDS_MAIN_GRID_X 7025
#define IDS_MAIN_GRID_Y 7026
#define IDS_DRAW_GRID_LINES 7027
#define IDS_LINETYPE 7028
#define IDS_SAVE 7029
#define IDS_LOAD 7030
#define IDS_COLUMN_SEPARATOR 7032
#define IDS_DECIMAL_SEPARATOR 7033
#define IDS_LOAD_DATA_FILE 7034
#define IDS_DELETING_DATA 7035
#define IDS_DELETE_ROW 7036
#define IDS_CLEAR_DATA 7037
#define IDS_PROMPT_INSERTION_POINT 7039
#define IDS_SAVE_DATA_FILE 7040
#define IDS_CIRCLE 7042
#define IDS_POLYNOMIAL 7043
#define IDS_TAB_DATA 7044
#define IDS_TAB_SETTINGS 7045
#define IDS_TAB_FUNCTIONS 7046
#define IDS_PROFILE_FILE_TITLE 7047
#define IDS_PROFILE_FILE_FILTER 7048
#define IDS_SAVE_DATA_TITLE 7049
#define IDS_INSERT_INTO_DATA 7051
#define IDS_POINT_COORDINATES 7052
#define IDS_LABEL_PRECISION 7054
#define IDS_LOAD_FROM_DRAWING 7055
#define IDS_DRAW_FUNCTION 7056
#define IDS_FILE_OPERATIONS 7057
#define IDS_SHIFT 7058
#define IDS_MAIN_GRID_Z 7059
#define IDS_UNIT_Z 7061
#define IDS_AXIS_Z 7062
#define IDS_AUX_GRID_X 7064
#define IDS_AUX_GRID_Y 7065
#define IDS_AUX_GRID_Z 7066
#define IDS_LOAD_DATA_TITLE 7067
#define IDS_MARK 7070
#define IDS_PREFIX 7071
#define IDS_SUFFIX 7072
#define IDS_START_NUMBER 7073
#define IDS_NUMBERING_ON 7074
#define IDS_COLLAPSE_ALL 7075
#define IDS_EXPAND_ALL 7076
#define IDS_LOG_SCALE_WARNING 7078
#define IDS_GRID_X_TOO_DENSE 7079
#define IDS_GRID_Y_TOO_DENSE 7080
#define IDS_GRID_Z_TOO_DENSE 7081
#define IDS_AUX_GRID_X_TOO_DENSE 7082
#define IDS_LOG_SCALE 7085
#define IDS_DESCRIPTION 7086
#define IDS_CORRELATION 7087
#define IDS_STANDARD_DEVIATION 7088

// Command-line chart command "-Grafon" and chart rendering messages (7500-7519)
#define IDS_CLI_PROFILE_PROMPT 7500
#define IDS_CLI_SERIES1_PROMPT 7501
#define IDS_CLI_SERIES2_PROMPT 7502
#define IDS_CLI_SERIES3_PROMPT 7503
#define IDS_CLI_LOG_SCALE_PROMPT 7504
#define IDS_CLI_YES_NO 7505
#define IDS_CLI_CANNOT_READ 7506
#define IDS_TOO_MANY_LINES 7507
#define IDS_CLI_NO_DATA 7508
#define IDS_CLI_YES 7509
#define IDS_CLI_NO 7510
#define IDS_PROGRESS_READING 7511
#define IDS_PROGRESS_DRAWING 7512

// Chart dialog messages (7520-7539)
#define IDS_DATA_FILE_CANNOT_READ 7520
#define IDS_DATA_FILE_CANNOT_WRITE 7521
#define IDS_DATA_NO_ROWS 7522
#define IDS_DATA_HEADER_SEPARATOR 7523
#define IDS_LAYER_MADE 7524
#define IDS_LAYER_REFUSED 7525
#define IDS_FILE_NOT_FOUND 7526
#define IDS_FILE_NOT_REGULAR 7527
#define IDS_FILE_TOO_LARGE 7528
#define IDS_FILE_NO_PERMISSION 7529
#define IDS_FILE_READ_ERROR 7530
#define IDS_DATA_OUT_OF_RANGE 7531
#define IDS_DATA_OUT_OF_RANGE_COUNT 7532

// Settings page and functions page messages (7540-7559)
#define IDS_FUNCTION_BAD_STEP 7540
#define IDS_FUNCTION_STEP_TOO_SMALL 7541
#define IDS_FUNCTION_TOO_MANY_POINTS 7542
#define IDS_PROFILE_CANNOT_READ 7543
#define IDS_PROFILE_PRECISION_FIXED 7544

// Drawing scales and the chart's text height (7700-7729)
#define IDS_SCALE_GROUP 7700
#define IDS_SCALE_X 7701
#define IDS_SCALE_Y 7702
#define IDS_SCALE_Z 7703
#define IDS_CHART_TEXT_HEIGHT 7704
#define IDS_SCALE_AUTO 7705
#define IDS_SCALE_REFUSED 7706
#define IDS_TEXT_HEIGHT_REFUSED 7707
#define IDS_AUTO_SCALE_X 7708
#define IDS_AUTO_SCALE_Y 7709
#define IDS_AUTO_SCALE_Z 7710
#define IDS_PROFILE_TAIL_CUT 7711
#define IDS_PROFILE_TAIL_OVERSIZED 7712
#define IDS_PROFILE_TAIL_UNKNOWN 7713
#define IDS_PROFILE_TAIL_VALUE 7714
#define IDS_GRID_SPAN_NOT_FINITE 7715

// The automatic layout: Auto units and precisions, axis titles, the checks
// of a chart's readability (7730-7759)
#define IDS_AUTO_UNIT_X 7730
#define IDS_AUTO_UNIT_Y 7731
#define IDS_AUTO_UNIT_Z 7732
#define IDS_AUTO_AUX_UNIT_X 7733
#define IDS_AUTO_AUX_UNIT_Y 7734
#define IDS_AUTO_AUX_UNIT_Z 7735
#define IDS_AUTO_PRECISION_X 7736
#define IDS_AUTO_PRECISION_Y 7737
#define IDS_AUTO_PRECISION_Z 7738
#define IDS_PRECISION_RAISED_X 7739
#define IDS_PRECISION_RAISED_Y 7740
#define IDS_PRECISION_RAISED_Z 7741
#define IDS_LOG_POINTS_LEFT_OUT 7742
#define IDS_TITLES_GROUP 7743
#define IDS_TITLE_X 7744
#define IDS_TITLE_Y 7745
#define IDS_TITLE_Z 7746
#define IDS_UNREADABLE_NARROW 7747
#define IDS_UNREADABLE_LARGE 7748
#define IDS_UNREADABLE_SMALL 7749
#define IDS_UNREADABLE_FIX 7750
#define IDS_TITLE_TOO_LONG 7751
#define IDS_AREA_DATA_LABEL 7752
#define IDS_AREA_PIECE 7753
#define IDS_AREA_TOTAL 7754
#define IDS_AREA_IN_DATA 7755
#define IDS_FIT_IN_DATA 7756
#define IDS_FIT_LOG_EQUATION 7757
#define IDS_RESULT_FILE_PROMPT 7758
#define IDS_RESULT_FILE_CANNOT_WRITE 7759

// The analyses for scripts (7780-7789)
#define IDS_AREA_NOTHING_MEASURED 7780
#define IDS_FIT_NOTHING_FITTED 7781
#define IDS_AREA_NOT_A_CURVE 7782

// Editing a drawn chart (7760-7779)
#define IDS_EDIT_PICK_CHART 7760
#define IDS_EDIT_NOT_A_CHART 7761
#define IDS_EDIT_RECORD_DAMAGED 7762
#define IDS_EDIT_PROFILE_PROMPT 7763
#define IDS_EDIT_SERIES1_PROMPT 7764
#define IDS_EDIT_SERIES2_PROMPT 7765
#define IDS_EDIT_SERIES3_PROMPT 7766
#define IDS_EDIT_LOG_SCALE_YES 7767
#define IDS_EDIT_LOG_SCALE_NO 7768
#define IDS_EDIT_REDRAWN 7769

#endif  // RIRUDIR_RESOURCES_RESOURCE_H
