<map version="1.0.1">
<!-- FreeMind-like outline -->
<node TEXT="Root" ID="ID_1"><richcontent TYPE="NOTE"><html><head/><body><p>a &amp; b<br/>c</p></body></html></richcontent>
<node TEXT="Child&#xa;two lines" LINK="http://example.org/?a=1&amp;b=2" POSITION="right"/>
</node>
</map>
