#include <climits>

#include "base/update_scope.h"
#include "search/map_search.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using ViewerDocuments = ViewerTest;

TEST_F(ViewerDocuments, OpeningAppliesTheStoredZoomAndCentresTheMap) {
  viewer->Document().LoadFromText(ViewerDocument("viewer_basics.xml"), "viewer_basics.xml", true, 0);
  viewer->Document().ScrollState() = {150, 0, 0, false};
  viewer->SetReadOnly(true);
  viewer->DocumentLoaded();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.5);
  const TFloatRect b = ContentBounds(viewer->Document(), false);
  const TFloatPoint centre = viewer->MapToClient({b.left + b.width / 2, b.top + b.height / 2});
  // The selection (or the central theme) is in view already, so bringing it into view moves nothing.
  EXPECT_NEAR(centre.x, 400, 1);
  EXPECT_NEAR(centre.y, 300, 1);
}

TEST_F(ViewerDocuments, TheDocumentsViewStateReachesTheViewer) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.ScrollState() = {200, 10, 20, true};
  map.Changed(mcfScrollState);
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 2.0);
  EXPECT_EQ(viewer->Origin(), viewer->AllowedOrigin({10, 20}));
}

TEST_F(ViewerDocuments, OptionChangesInOneBracketReachTheViewerOnce) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  int repaints = 0;
  viewer->OnInvalidate = [&] { ++repaints; };
  {
    TUpdateScope<TEditorOptions> update(EditorOptions());
    EditorOptions().SetCtrlScrollWheelZoom(true);
    EditorOptions().SetRevertScrollWheelZoom(true);
    EditorOptions().SetTopicsHaveHideTool(true);
    EXPECT_EQ(repaints, 0);
  }
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(viewer->BufferStale());
  EditorOptions().SetTopicsHaveHideTool(true);  // unchanged: nothing
  EXPECT_EQ(repaints, 1);
}

TEST_F(ViewerDocuments, AReportedChangeIsLaidOutAtOnceWithoutAPaint) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  TMindMapNode& topic = Topic("Links");
  const double width = topic.Size().x;
  // A change outside any bracket and one inside: after each, what reads the geometry next (a
  // click, centring) finds it current, before any paint.
  topic.SetText("Links with a much longer text than before", TTextFormat::Plain);
  EXPECT_FALSE(viewer->Document().LayoutNeeded());
  EXPECT_GT(topic.Size().x, width);
  // The far end of the longer text: only the new box reaches there.
  ASSERT_FALSE(topic.Selected());
  Click(ClientOf(TFloatPoint{topic.GetPosition().x + topic.Size().x / 2 - 3, topic.GetPosition().y}));
  EXPECT_TRUE(topic.Selected());
  {
    TUpdateScope<TMindMap> update(viewer->Document());
    topic.SetText("Links", TTextFormat::Plain);
  }
  EXPECT_FALSE(viewer->Document().LayoutNeeded());
  EXPECT_DOUBLE_EQ(topic.Size().x, width);
}

TEST_F(ViewerDocuments, DocumentsWithFarAwayTopicsKeepTheOriginInRange) {
  Open("far_apart.xml");
  ASSERT_GT(Topic("Very far away").GetPosition().x, 1e200);
  viewer->ZoomToFit();
  viewer->ScrollBy({INT_MAX, INT_MIN});
  viewer->ScrollLines(TScrollAxis::Horizontal, TScrollCode::PageForward, 0);
  viewer->CenterMap();
  viewer->ZoomIn();
  viewer->EnsureVisible(&Topic("Very far away"), false);
  const TIntPoint o = viewer->Origin();
  EXPECT_LE(std::abs(static_cast<long long>(o.x)), 1000000000LL);
  EXPECT_LE(std::abs(static_cast<long long>(o.y)), 1000000000LL);
  viewer->RefreshBuffer();
  viewer->ScrollBy({40, 0});
  viewer->RefreshBuffer();
  EXPECT_NE(viewer->Buffer(), nullptr);
}

TEST_F(ViewerDocuments, ViewersFollowTheOptionsForAsLongAsTheyLive) {
  const auto count = EditorOptions().ObserverCount();
  {
    TMindMapViewer second(shell, clock);
    EXPECT_EQ(EditorOptions().ObserverCount(), count + 1);
  }
  EXPECT_EQ(EditorOptions().ObserverCount(), count);
}

// A document its owner keeps: shown with the owner's search, let go of before the owner destroys
// it, after which nothing the viewer does reads it (the sanitizer build would report it).
TEST_F(ViewerDocuments, AnOwnersDocumentIsShownWithItsSearchAndLetGoBeforeItGoes) {
  TMindMap& own = viewer->Document();
  auto owned = std::make_unique<TMindMap>();
  owned->LoadFromText(ViewerDocument("viewer_basics.xml"), "viewer_basics.xml", true, 0);
  auto search = std::make_unique<TMapSearch>(*owned);
  viewer->ShowDocument(*owned, search.get());
  EXPECT_EQ(&viewer->Document(), owned.get());
  EXPECT_EQ(viewer->Search(), search.get());
  EXPECT_EQ(owned->Editor(), viewer.get());
  EXPECT_EQ(own.Editor(), nullptr);
  ASSERT_FALSE(owned->CentralThemes().empty());
  TMindMapNode* theme = owned->CentralThemes().front();
  ASSERT_TRUE(theme->HasChildren());
  TMindMapNode* child = theme->Children().front();

  // Painted with the marks of the owner's search, hovered, selected and navigated by key.
  TMindMapSearchData criteria;
  criteria.Criteria = scText;
  criteria.Text = child->PlainText();
  search->SetCriteria(criteria);
  ASSERT_TRUE(search->IsMatch(*child));
  viewer->RefreshBuffer();
  viewer->MouseMove({ClientOf(*child), TMouseButton::Left, 0, false});
  EXPECT_EQ(viewer->HotTopic(), child);
  owned->RunInUpdate([&] { owned->Select(theme); });
  viewer->KeyDown({TViewerKey::Right, 0});
  ASSERT_NE(owned->FocusedElement(), nullptr);
  EXPECT_NE(owned->FocusedElement(), theme);
  viewer->RefreshBuffer();

  viewer->ReleaseDocument();
  EXPECT_EQ(&viewer->Document(), &own);
  EXPECT_EQ(viewer->Search(), nullptr);
  EXPECT_EQ(viewer->HotTopic(), nullptr);
  EXPECT_EQ(owned->Editor(), nullptr);
  EXPECT_EQ(own.Editor(), viewer.get());
  search.reset();
  owned.reset();
  // Painting, pointing and keys go to the viewer's own empty document.
  viewer->RefreshBuffer();
  viewer->MouseMove({{400, 300}, TMouseButton::Left, 0, false});
  EXPECT_EQ(viewer->HotTopic(), nullptr);
  viewer->KeyDown({TViewerKey::Right, 0});
  EXPECT_EQ(own.FocusedElement(), nullptr);
}

}  // namespace
}  // namespace mv::test
