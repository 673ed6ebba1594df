<map version="1.0.1">
<!-- To view this file, download free mind mapping software FreeMind from http://freemind.sourceforge.net -->
<node CREATED="1" ID="ID_1" MODIFIED="1" TEXT="Travel">
<node ID="ID_2" TEXT="Ignored text" POSITION="right">
<richcontent TYPE="NODE"><html>
  <head>
    
  </head>
  <body>
    <p>
      Packing
    </p>
    <p>
      list &amp;amp; more
    </p>
  </body>
</html></richcontent>
<richcontent TYPE="note"><html>
  <head>
  </head>
  <body>
    <p>
      Passport,
      tickets
    </p>
    <p>
    </p>
    <ul>
      <li>charger</li>
    </ul>
  </body>
</html>
</richcontent>
<node ID="ID_3" TEXT="Booking site" LINK="https://example.org/book"/>
</node>
<node ID="ID_4" TEXT="Budget">
<richcontent TYPE="DETAILS"><html><body><p>shown details</p></body></html></richcontent>
<richcontent TYPE="NOTE"><p>no html element</p></richcontent>
<attribute NAME="cost" VALUE="high"/>
</node>
</node>
<node TEXT="Second root"/>
</map>
