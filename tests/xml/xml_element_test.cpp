// The node API: building, moving, copying and clearing trees.
#include "xml/xml_element.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"

namespace mv {
namespace {

// Exercises the TXMLElement tree held by a TXMLDocument that creates its nodes: lookup by name,
// index and path, moving nodes with Append, copying across documents, detaching, deleting and
// clearing, and attribute dictionaries. Names lists an element's child names, each followed by a
// comma, so an empty string means no children. Several tests keep raw node pointers across an
// operation and then check what those nodes report, so the order of the calls in each test
// matters.
std::string Names(const TXMLElement& e) {
  std::string s;
  for (const TXMLElement* c : e.ChildNodes()) s += std::string(c->Name()) + ",";
  return s;
}

TEST(XMLElement, LookupByNameIndexAndPath) {
  TXMLDocument doc;
  TXMLElement* root = doc.AddElement("root");
  root->AddText("text first");
  TXMLElement* b = root->AddElement("B");
  root->AddElement("b");
  b->AddElement("c");

  // The text node counts toward the index, so "B" is found case-insensitively at 1; on a miss
  // FindChild returns null and writes -1 to the index.
  int index = -2;
  EXPECT_EQ(root->FindChild("b", &index), b);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(root->FindChild("zzz", &index), nullptr);
  EXPECT_EQ(index, -1);
  // Each path step takes the first matching child, case-insensitively; an empty path returns the
  // starting node.
  EXPECT_EQ(root->ChildByPath({"b", "C"}), b->Children(0));
  EXPECT_EQ(root->ChildByPath({}), root);
  // ChildElement passes over nodes of other kinds that carry the name.
  TXMLElement* named = doc.AddElement("named");
  named->AddNode(TXMLNodeKind::xnComment, "item");
  TXMLElement* item = named->AddElement("ITEM");
  EXPECT_EQ(named->FindChild("item"), named->Children(0));
  EXPECT_EQ(named->ChildElement("item"), item);
  EXPECT_EQ(named->ChildElement("other"), nullptr);
  // b holds only an element child and no text node, so its content is empty.
  EXPECT_EQ(root->TextContent(), "text first");
  EXPECT_EQ(b->TextContent(), "");
  // With two top-level elements, RootElement returns the one added first.
  EXPECT_EQ(doc.RootElement(), root);
  try {
    root->Children(3);
    FAIL() << "no error";
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(root->Children(-1), EOWToolsException);
}

TEST(XMLElement, AppendMovesANodeAndIgnoresAnExistingChild) {
  TXMLDocument doc;
  TXMLElement* root = doc.AddElement("root");
  TXMLElement* a = root->AddElement("a");
  TXMLElement* b = root->AddElement("b");
  TXMLElement* x = a->AddElement("x");

  // Appending a node to its current parent leaves the child order as it was.
  root->Append(a);  // already a child: nothing changes
  EXPECT_EQ(Names(*root), "a,b,");
  // Append moves x: it leaves a's children and its parent becomes b.
  b->Append(x);
  EXPECT_EQ(Names(*a), "");
  EXPECT_EQ(Names(*b), "x,");
  EXPECT_EQ(x->Parent(), b);

  // CreateNode makes a node that belongs to the document but has no parent until it is appended.
  TXMLElement* loose = doc.CreateNode(TXMLNodeKind::xnElement, "loose");
  EXPECT_EQ(loose->Parent(), nullptr);
  a->Append(loose);
  EXPECT_EQ(a->Children(0), loose);
}

TEST(XMLElement, AppendingItselfOrAnAncestorRaisesRecursionDetected) {
  TXMLDocument doc;
  TXMLElement* root = doc.AddElement("root");
  TXMLElement* a = root->AddElement("a");
  TXMLElement* deep = a->AddElement("b")->AddElement("c");
  // Appending an ancestor under its own descendant would form a cycle, so it throws for the direct
  // ancestor a and for the root alike.
  for (TXMLElement* target : {a, root}) {
    try {
      deep->Append(target);
      FAIL() << "no error";
    } catch (const EOWXMLException& e) {
      EXPECT_STREQ(e.what(), "Recursion detected");
    }
  }
  EXPECT_THROW(a->Append(a), EOWXMLException);
  EXPECT_EQ(Names(*root), "a,");  // nothing moved
}

TEST(XMLElement, NodesOfAnotherDocumentAreCopiedNotMoved) {
  TXMLDocument source;
  TXMLFiler::LoadFromText("<t id=\"1\">text<t id=\"2\"><t id=\"3\"/></t></t>", source);
  TXMLDocument target;
  TXMLElement* root = target.AddElement("root");
  // Append takes only nodes of the same document; a foreign node has to go through AppendCopy.
  EXPECT_THROW(root->Append(source.RootElement()), EOWXMLException);

  TXMLElement* copy = root->AppendCopy(*source.RootElement());
  // Clearing and reloading the source reuses its storage, so the checks below show the copy holds
  // its own names, attributes and text.
  source.Clear();
  TXMLFiler::LoadFromText("<other/>", source);  // reuses the freed storage
  EXPECT_EQ(copy->Parent(), root);
  EXPECT_EQ(copy->Attributes().GetString("id"), "1");
  EXPECT_EQ(copy->TextContent(), "text");
  ASSERT_NE(copy->ChildByPath({"t", "t"}), nullptr);
  EXPECT_EQ(copy->ChildByPath({"t", "t"})->Attributes().GetString("id"), "3");
  // Nodes copied at any depth belong to the target document.
  EXPECT_EQ(&copy->ChildByPath({"t", "t"})->Document(), &target);
}

TEST(XMLElement, DetachAndDeleteChild) {
  TXMLDocument doc;
  TXMLElement* root = doc.AddElement("root");
  TXMLElement* a = root->AddElement("a");
  root->AddElement("b");
  root->AddElement("c");
  a->Detach();
  EXPECT_EQ(Names(*root), "b,c,");
  EXPECT_EQ(a->Parent(), nullptr);
  // After DeleteChild removes "c" at index 1 only one child remains, so index 1 is now out of
  // bounds.
  root->DeleteChild(1);
  EXPECT_EQ(Names(*root), "b,");
  EXPECT_THROW(root->DeleteChild(1), EOWToolsException);
  // A detached node can be appended again and goes to the end.
  root->Append(a);
  EXPECT_EQ(Names(*root), "b,a,");
}

TEST(XMLElement, ClearEmptiesANodeAndADocumentResetsItsFields) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<?xml version=\"1.1\" encoding=\"e\" standalone=\"s\"?><!DOCTYPE r><r a=\"1\"><c/></r>",
                          doc);
  TXMLElement* r = doc.RootElement();
  TXMLElement* c = r->Children(0);
  // Clear empties the name, children and attributes and detaches the former children, which remain
  // usable.
  r->Clear();
  EXPECT_EQ(r->Name(), "");
  EXPECT_EQ(r->ChildCount(), 0);
  EXPECT_TRUE(r->Attributes().IsEmpty());
  EXPECT_EQ(c->Parent(), nullptr);

  static_cast<TXMLElement&>(doc).Clear();  // through the node interface as well
  EXPECT_EQ(doc.ChildCount(), 0);
  // A cleared document returns to the name "Document" and version "1.0" and drops its encoding,
  // standalone value and root.
  EXPECT_EQ(doc.Name(), "Document");
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_EQ(doc.Encoding(), "");
  EXPECT_EQ(doc.Standalone(), "");
  EXPECT_EQ(doc.RootElement(), nullptr);
  // The cleared document is fully usable again.
  doc.AddElement("n")->Attributes().Add("k", "v");
  doc.Attributes().Add("doc", "attr");
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("K"), "v");
}

TEST(XMLElement, ReplacedValuesLeaveEarlierViewsIntact) {
  TXMLDocument doc;
  TXMLElement* e = doc.AddElement("first");
  // The view taken before SetName still reads "first", so renaming leaves the old name's storage
  // in place.
  const std::string_view old = e->Name();
  e->SetName("second");
  EXPECT_EQ(old, "first");
  EXPECT_EQ(e->Name(), "second");
}

TEST(XMLElement, AttributesCanBeCopiedBetweenNodesAndDictionaries) {
  TXMLDocument doc;
  TXMLElement* a = doc.AddElement("a");
  a->Attributes().Add("x", "1");
  // Copying a node's attributes out gives an independent dictionary, which keeps "1" after the
  // node changes.
  TDictionary standalone = a->Attributes();
  a->Attributes().SetValue("x", "2");
  EXPECT_EQ(standalone.GetString("x"), "1");
  TXMLElement* b = doc.AddElement("b");
  b->Attributes() = standalone;
  b->Attributes() = std::move(standalone);  // into a node: copied, the node keeps its storage
  // Two assignments leave one entry, since assignment replaces the content instead of adding to
  // it.
  EXPECT_EQ(b->Attributes().Count(), 1);
  EXPECT_EQ(b->Attributes().GetString("x"), "1");
}

}  // namespace
}  // namespace mv
